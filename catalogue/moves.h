#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "catalogue/poses.h"

// Every move of a fighter, named once. The fight screen's timer table is made
// from this table; the keys, the computer, the round's reset and each family
// of moves refer to a move by its Move and are checked against its row when
// the program is compiled.
namespace vantorra::catalogue {

// Each family has one file in moves/ with a table of its numbers and one tick routine.
enum class Family { BasicStrike, Reaction, Grapple, FloatDash, Acrobatic, Projectile, Shock, SuperMove, Tornado };

// In the order of the timer table, which also orders the ticks that fall due at the same instant.
enum class Move {
  Punch,
  Kick,
  Cut,
  WeakKick,
  LowCut,
  LowKick,
  Hurt,
  Fall,
  Block,
  Power,
  Grab,
  Throw,
  KickThrow,
  FloatForward,
  FloatBackward,
  Flip,
  SpinKick,
  MultiKick,
  FireBall,    // the casting of a fireball
  Projectile,  // the fireball's flight
  Ball,        // the thrown ball's flight
  Shock,
  SuperSlash,
  SuperSpin,
  SuperCombo,
  Tornado,  // the tornado following its fighter, shown only by the super spin
};

struct MoveRow {
  Move move;
  std::string_view name;  // its timer is the side's: "Punch" has LeftPunchTimer and RightPunchTimer
  int intervalMs;
  Family family;
  // Shown as a key or the computer starts the move, by the side's naming
  // ("Block" is LeftBlock); empty: the move's first tick shows its first pose.
  std::string_view firstPose;
  bool sharedPose;      // the first pose belongs to both sides (Spin1, SpinKick1)
  bool throwsBall;      // starting it launches the side's ball
  bool runsFromLoad;    // its timer runs from the moment the fight screen loads
  bool resetStops;      // the round's reset stops its timer
  bool computerStarts;  // the computer's controller may start it
  // What the move list calls a move a key sequence starts; empty for the rest.
  std::string_view shownAs;
};

// The spin kick and the shock are left running by the round's reset: they
// stop themselves at their next tick, finding the fighter standing. Player 2's
// keys start both float dashes on its other float pose (fight::SideConstants).
// clang-format off
inline constexpr MoveRow kMoves[] = {
  // move               name             ms    family               first pose   shared ball   load   reset  computer  shown as
  {Move::Punch,         "Punch",         51,   Family::BasicStrike, "",          false, false, false, true,  true},
  {Move::Kick,          "Kick",          400,  Family::BasicStrike, "",          false, false, false, true,  true},
  {Move::Cut,           "Cut",           266,  Family::BasicStrike, "",          false, false, false, true,  true},
  {Move::WeakKick,      "WeakKick",      200,  Family::BasicStrike, "",          false, false, false, true,  true},
  {Move::LowCut,        "LowCut",        133,  Family::BasicStrike, "",          false, false, false, true,  false},
  {Move::LowKick,       "LowKick",       215,  Family::BasicStrike, "",          false, false, false, true,  false},
  {Move::Hurt,          "Hurt",          100,  Family::Reaction,    "",          false, false, false, true,  false},
  {Move::Fall,          "Fall",          200,  Family::Reaction,    "",          false, false, false, true,  false},
  {Move::Block,         "Block",         1000, Family::Reaction,    "Block",     false, false, false, true,  true},
  {Move::Power,         "Power",         100,  Family::Reaction,    "",          false, false, false, true,  true},
  {Move::Grab,          "Grab",          225,  Family::Grapple,     "",          false, false, false, true,  true, "grab, then the super combo"},
  {Move::Throw,         "Throw",         250,  Family::Grapple,     "",          false, false, false, true,  true, "throw"},
  {Move::KickThrow,     "KickThrow",     252,  Family::Grapple,     "",          false, false, false, true,  true, "kick-throw, then the multi kick"},
  {Move::FloatForward,  "FloatForward",  25,   Family::FloatDash,   "Float1",    false, false, false, true,  true, "float forward"},
  {Move::FloatBackward, "FloatBackward", 25,   Family::FloatDash,   "Float1",    false, false, false, true,  true, "float back"},
  {Move::Flip,          "Flip",          200,  Family::Acrobatic,   "",          false, false, false, true,  true, "flip"},
  {Move::SpinKick,      "SpinKick",      100,  Family::Acrobatic,   "SpinKick1", true,  false, false, false, true, "spin kick"},
  {Move::MultiKick,     "MultiKick",     100,  Family::Acrobatic,   "",          false, false, false, true,  false},
  {Move::FireBall,      "FireBall",      1000, Family::Projectile,  "",          false, false, false, true,  true, "fireball"},
  {Move::Projectile,    "Projectile",    2,    Family::Projectile,  "",          false, false, false, true,  false},
  {Move::Ball,          "Ball",          50,   Family::Projectile,  "Fire",      false, true,  false, true,  true, "thrown ball"},
  {Move::Shock,         "Shock",         50,   Family::Shock,       "Shock1",    false, false, false, false, true, "shock"},
  {Move::SuperSlash,    "SuperSlash",    300,  Family::SuperMove,   "",          false, false, false, true,  true, "super slash"},
  {Move::SuperSpin,     "SuperSpin",     1,    Family::SuperMove,   "Spin1",     true,  false, false, true,  true, "super spin"},
  {Move::SuperCombo,    "SuperCombo",    1,    Family::SuperMove,   "",          false, false, false, true,  false},
  {Move::Tornado,       "Tornado",       100,  Family::Tornado,     "",          false, false, true,  false, false},
};
// clang-format on
inline constexpr std::size_t kMoveCount = std::size(kMoves);

constexpr std::size_t indexOf(Move move) { return static_cast<std::size_t>(move); }
constexpr const MoveRow& rowOf(Move move) { return kMoves[indexOf(move)]; }

// A side's timer of a move: moveTimerName("Left", Move::Punch) is LeftPunchTimer.
inline std::string moveTimerName(std::string_view sidePrefix, Move move) {
  return std::string(sidePrefix).append(rowOf(move).name).append("Timer");
}

// Each row sits at its move's place, so a move finds its row without a search.
constexpr bool rowsInMoveOrder() {
  for (std::size_t i = 0; i < kMoveCount; ++i) {
    if (indexOf(kMoves[i].move) != i) return false;
  }
  return true;
}
static_assert(rowsInMoveOrder() && kMoveCount == indexOf(Move::Tornado) + 1);

// A move's first pose is one of the catalogue's poses.
constexpr bool firstPosesAreCatalogued() {
  for (const MoveRow& row : kMoves) {
    if (!row.firstPose.empty() && !isPose(row.firstPose)) return false;
  }
  return true;
}
static_assert(firstPosesAreCatalogued());

// Whether a family's table names each move of the family once and nothing
// else. A row is a Move or any table row with a `move`.
template <class Row, std::size_t N>
constexpr bool coversFamily(const Row (&rows)[N], Family family) {
  auto moveOf = [](const Row& row) {
    if constexpr (std::is_same_v<Row, Move>) {
      return row;
    } else {
      return row.move;
    }
  };
  std::size_t members = 0;
  for (const MoveRow& row : kMoves) members += row.family == family ? 1 : 0;
  if (members != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rowOf(moveOf(rows[i])).family != family) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (moveOf(rows[j]) == moveOf(rows[i])) return false;
    }
  }
  return true;
}

}  // namespace vantorra::catalogue
