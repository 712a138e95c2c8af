#pragma once

#include <optional>

#include "catalogue/moves.h"

namespace vantorra::cpu {

using catalogue::Move;

// A value that differs between the two controllers.
template <class T>
struct PerSide {
  T player1;
  T player2;
  const T& of(int playerNumber) const { return playerNumber == 1 ? player1 : player2; }
};

// Where a row asks that its fighter stands. In the condition, a fighter that
// does not stand lets the tick go on to the next row; in the action, the row
// is taken and the tick ends with nothing done.
enum class StandTest { InCondition, InAction, InBoth };

// A test on where the fighters are, with the gap g = Player2.Left - Player1.Left.
enum class Place {
  Anywhere,
  RoomAhead,       // g > 600: room to walk or dash forward
  GapUnder700,     // g < 700: close enough to seize the opponent
  InsideBackEdge,  // Left > 0 for Player 1, Left < 8000 for Player 2
  BallAtHand,      // the side's thrown ball is not out
};

enum class Action {
  StepForward,
  StepBack,
  Start,        // start the row's move
  GrabOrThrow,  // full energy grabs; otherwise the coin throws or kick-throws
};

// The test on the choice number: n <= value, or n == value where exactly is set.
struct Choice {
  int value;
  bool exactly = false;
  bool holds(int n) const { return exactly ? n == value : n <= value; }
};
constexpr Choice kAnyChoice{49};  // n is never more than 49

constexpr PerSide<StandTest> kBothInCondition{StandTest::InCondition, StandTest::InCondition};
constexpr PerSide<StandTest> kBothInAction{StandTest::InAction, StandTest::InAction};
constexpr PerSide<StandTest> kBothInBoth{StandTest::InBoth, StandTest::InBoth};
// Player 1's weak kick and punch rows test n alone and standing inside;
// Player 2's test both in the row.
constexpr PerSide<StandTest> kPlayer2InCondition{StandTest::InAction, StandTest::InCondition};
// Player 2's ball row tests standing once more inside.
constexpr PerSide<StandTest> kPlayer2AgainInAction{StandTest::InCondition, StandTest::InBoth};

struct ControllerRow {
  Choice n;
  bool fullEnergy = false;  // E >= 3500 in the condition
  Place place = Place::Anywhere;
  PerSide<StandTest> stands = kBothInCondition;
  Place placeInAction = Place::Anywhere;  // tested inside the action, after standing
  Action action = Action::Start;
  std::optional<Move> move = {};  // the move a Start row starts, as the catalogue starts it
  bool emptiesEnergy = false;     // the move spends the whole energy bar
};

// Each tick takes the first row whose condition holds; both controllers read
// the same rows. The bounds and the ball offset come from each Side; the CPU
// starts both float dashes on float pose 1, the catalogue's first pose.
constexpr ControllerRow kControllerRows[] = {
    {.n = {10}, .place = Place::RoomAhead, .action = Action::StepForward},
    {.n = {11, true}, .place = Place::InsideBackEdge, .action = Action::StepBack},
    {.n = {13}, .move = Move::Kick},
    {.n = {16}, .move = Move::Cut},
    {.n = {20}, .move = Move::Block},
    // Never taken while standing: the block row above takes n = 19.
    {.n = {19, true}, .fullEnergy = true, .stands = kBothInAction, .move = Move::FireBall, .emptiesEnergy = true},
    {.n = {21}, .move = Move::Power},
    {.n = kAnyChoice, .place = Place::GapUnder700, .action = Action::GrabOrThrow},
    {.n = {24}, .stands = kPlayer2InCondition, .move = Move::WeakKick},
    {.n = {29}, .stands = kPlayer2InCondition, .move = Move::Punch},
    {.n = {33, true}, .fullEnergy = true, .stands = kBothInAction, .move = Move::FireBall, .emptiesEnergy = true},
    {.n = {35, true}, .fullEnergy = true, .stands = kBothInAction, .move = Move::SuperSpin, .emptiesEnergy = true},
    {.n = {36, true}, .fullEnergy = true, .stands = kBothInAction, .move = Move::SuperSlash, .emptiesEnergy = true},
    {.n = {37}, .stands = kPlayer2AgainInAction, .placeInAction = Place::BallAtHand, .move = Move::Ball},
    {.n = {39}, .move = Move::Flip},
    {.n = {41}, .move = Move::Shock},
    {.n = {43}, .move = Move::SpinKick},
    {.n = {45}, .placeInAction = Place::InsideBackEdge, .move = Move::FloatBackward},
    {.n = {48}, .stands = kBothInBoth, .placeInAction = Place::RoomAhead, .move = Move::FloatForward},
};

// The close-range row: a grab with full energy, else a throw or a kick-throw by the coin.
struct CloseRange {
  Move withFullEnergy;
  Move onThrowCoin;
  Move otherwise;
};
constexpr CloseRange kCloseRange{Move::Grab, Move::Throw, Move::KickThrow};
// The coin value on which a side throws; on the other value it kick-throws.
constexpr PerSide<int> kThrowCoin{2, 1};

// The rows start exactly the moves the catalogue lets the computer start:
// a Start row names one, any other row none, and every such move has a row.
constexpr bool startsWhatTheCatalogueAllows() {
  for (const ControllerRow& row : kControllerRows) {
    if (row.move.has_value() != (row.action == Action::Start)) return false;
    if (row.move && !catalogue::rowOf(*row.move).computerStarts) return false;
  }
  const Move closeRange[] = {kCloseRange.withFullEnergy, kCloseRange.onThrowCoin, kCloseRange.otherwise};
  for (Move move : closeRange) {
    if (!catalogue::rowOf(move).computerStarts) return false;
  }
  for (const catalogue::MoveRow& catalogued : catalogue::kMoves) {
    if (!catalogued.computerStarts) continue;
    bool started = false;
    for (const ControllerRow& row : kControllerRows) started = started || row.move == catalogued.move;
    for (Move move : closeRange) started = started || move == catalogued.move;
    if (!started) return false;
  }
  return true;
}
static_assert(startsWhatTheCatalogueAllows());

}  // namespace vantorra::cpu
