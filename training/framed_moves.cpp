/*
 * Gathers the moves to measure from the control tables. Standing key moves come first, named by
 * their key. Ducking moves not yet listed follow, keyed Duck then the key and flagged ducked.
 * Sequence moves come last, under their catalogue display name. rolesOf turns a move's keys into
 * their names, separated by commas.
 */
#include "training/framed_moves.h"

#include <algorithm>
#include <cctype>

#include "control/move_list.h"
#include "control/move_starts.h"

namespace vantorra::training {
namespace {

using control::KeyRole;

// "LowCut" as words: "low cut".
std::string inWords(std::string_view catalogueName) {
  std::string words;
  for (char c : catalogueName) {
    // Every capital after the first starts a new word, so consecutive capitals split too: "AB"
    // becomes "a b".
    if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) words += ' ';
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return words;
}

bool listed(const std::vector<FramedMove>& moves, catalogue::Move move) {
  return std::ranges::any_of(moves, [move](const FramedMove& m) { return m.move == move; });
}

}  // namespace

std::vector<FramedMove> framedMoves() {
  std::vector<FramedMove> moves;
  for (const control::MoveKeyRow& row : control::kMoveKeys) {
    // The keys are the single key that starts the move.
    if (row.standing) moves.push_back({*row.standing, std::string(control::nameOf(row.key)), {row.key}});
  }
  // Two keys start each low strike; the first of them names its keys.
  for (const control::MoveKeyRow& row : control::kMoveKeys) {
    // A ducking move that is already listed, as a standing move or through an earlier key, is
    // skipped, so the first key keeps it. The final true marks the Duck key as held.
    if (!row.ducking || listed(moves, *row.ducking)) continue;
    moves.push_back({*row.ducking, inWords(catalogue::rowOf(*row.ducking).name), {KeyRole::Duck, row.key}, true});
  }
  for (const control::ListedMove& listedMove : control::sequenceMoves()) {
    moves.push_back({listedMove.move, std::string(catalogue::rowOf(listedMove.move).shownAs), listedMove.keys});
  }
  return moves;
}

std::string rolesOf(const FramedMove& move) {
  std::string text;
  for (KeyRole role : move.keys) {
    // The separator goes only between names; a move with no keys gives an empty string.
    if (!text.empty()) text += ", ";
    text += control::nameOf(role);
  }
  return text;
}

}  // namespace vantorra::training
