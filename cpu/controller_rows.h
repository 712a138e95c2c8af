#pragma once

#include "control/move_starts.h"

namespace vantorra::cpu {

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
  GapOver600,      // g > 600: room to walk or dash forward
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
  control::MoveStart move = {};
  bool emptiesEnergy = false;  // the move spends the whole energy bar
};

// Each tick takes the first row whose condition holds; both controllers read
// the same rows. The bounds and the ball offset come from each Side; the CPU
// starts both float dashes on float pose 1.
constexpr ControllerRow kControllerRows[] = {
    {.n = {10}, .place = Place::GapOver600, .action = Action::StepForward},
    {.n = {11, true}, .place = Place::InsideBackEdge, .action = Action::StepBack},
    {.n = {13}, .move = {"KickTimer"}},
    {.n = {16}, .move = {"CutTimer"}},
    {.n = {20}, .move = {"BlockTimer", "Block"}},
    // Never taken while standing: the block row above takes n = 19.
    {.n = {19, true}, .fullEnergy = true, .stands = kBothInAction, .move = {"FireBallTimer"}, .emptiesEnergy = true},
    {.n = {21}, .move = {"PowerTimer"}},
    {.n = kAnyChoice, .place = Place::GapUnder700, .action = Action::GrabOrThrow},
    {.n = {24}, .stands = kPlayer2InCondition, .move = {"WeakKickTimer"}},
    {.n = {29}, .stands = kPlayer2InCondition, .move = {"PunchTimer"}},
    {.n = {33, true}, .fullEnergy = true, .stands = kBothInAction, .move = {"FireBallTimer"}, .emptiesEnergy = true},
    {.n = {35, true},
     .fullEnergy = true,
     .stands = kBothInAction,
     .move = {"SuperSpinTimer", "Spin1", true},
     .emptiesEnergy = true},
    {.n = {36, true}, .fullEnergy = true, .stands = kBothInAction, .move = {"SuperSlashTimer"}, .emptiesEnergy = true},
    {.n = {37},
     .stands = kPlayer2AgainInAction,
     .placeInAction = Place::BallAtHand,
     .move = {"BallTimer", "Fire", false, true}},
    {.n = {39}, .move = {"FlipTimer"}},
    {.n = {41}, .move = {"ShockTimer", "Shock1"}},
    {.n = {43}, .move = {"SpinKickTimer", "SpinKick1", true}},
    {.n = {45}, .placeInAction = Place::InsideBackEdge, .move = {"FloatBackwardTimer", "Float1"}},
    {.n = {48}, .stands = kBothInBoth, .placeInAction = Place::GapOver600, .move = {"FloatForwardTimer", "Float1"}},
};

// The close-range row: a grab with full energy, else a throw or a kick-throw by the coin.
constexpr control::MoveStart kGrab{"GrabTimer"};
constexpr control::MoveStart kThrow{"ThrowTimer"};
constexpr control::MoveStart kKickThrow{"KickThrowTimer"};
// The coin value on which a side throws; on the other value it kick-throws.
constexpr PerSide<int> kThrowCoin{2, 1};

}  // namespace vantorra::cpu
