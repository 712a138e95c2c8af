/*
 * Builds the move list's sequence entries from the same tables the keyboard reads, and formats
 * their keys as text. sequenceMoves walks the rows once per column and skips empty cells. The
 * order is therefore specials (the move keys, then block and power), then throws, then supers.
 * keysOf and rolesOf share joined and differ only in how a role is named.
 */
#include "control/move_list.h"

#include "control/move_starts.h"

namespace vantorra::control {
namespace {

using catalogue::Move;

void list(std::vector<ListedMove>& moves, const SequenceColumn& column, KeyRole key, std::optional<Move> move) {
  if (!move) return;
  // Takes the first count directions of the column, then the move key is added: a special on Punch
  // gives back, forward, punch.
  ListedMove listed{*move, {column.directions.begin(), column.directions.begin() + column.count}, column.fullEnergy};
  listed.keys.push_back(key);
  moves.push_back(std::move(listed));
}

std::string joined(const ListedMove& move, auto&& name) {
  std::string text;
  // The names are comma-separated, with no separator before the first.
  for (KeyRole role : move.keys) text += (text.empty() ? "" : ", ") + std::string(name(role));
  return text;
}

}  // namespace

std::vector<ListedMove> sequenceMoves() {
  std::vector<ListedMove> moves;
  for (const MoveKeyRow& row : kMoveKeys) list(moves, kSpecialSequence, row.key, row.special);
  for (const GuardKeyRow& row : {kBlockKey, kPowerKey}) list(moves, kSpecialSequence, row.key, row.special);
  for (const MoveKeyRow& row : kMoveKeys) list(moves, kForwardSequence, row.key, row.forward);
  for (const MoveKeyRow& row : kMoveKeys) list(moves, kSuperSequence, row.key, row.super);
  return moves;
}

std::string keysOf(const ListedMove& move, const KeySet& keys) {
  return joined(move, [&keys](KeyRole role) { return keyName(keys[static_cast<int>(role)]); });
}

std::string rolesOf(const ListedMove& move) { return joined(move, nameOf); }

std::string keyName(int keyCode) {
  namespace k = catalogue::keys;
  switch (keyCode) {
    case k::kLeft: return "Left";
    case k::kUp: return "Up";
    case k::kRight: return "Right";
    case k::kDown: return "Down";
    case k::kInsert: return "Insert";
    case k::kDelete: return "Delete";
    case k::kHome: return "Home";
    case k::kEnd: return "End";
    case k::kPageUp: return "Page Up";
    case k::kPageDown: return "Page Down";
    default:
      // Codes in the capital-letter range print as that letter; any other code prints as its
      // decimal number.
      return keyCode >= 'A' && keyCode <= 'Z' ? std::string(1, static_cast<char>(keyCode)) : std::to_string(keyCode);
  }
}

}  // namespace vantorra::control
