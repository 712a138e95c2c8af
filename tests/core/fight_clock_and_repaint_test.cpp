#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

// The launched game, driven straight through its Stage in 1 ms steps.
class FightClockAndRepaint : public ::testing::Test {
 protected:
  FightClockAndRepaint() { game.launch(); }

  void runMs(int count) {
    for (int i = 0; i < count; ++i) game.stage().advance(stage::kUnitsPerMs);
  }
  stage::Screen& fight() { return game.stage().fight(); }
  const std::string& clockCaption() { return fight().get<stage::Label>("TimeLimitLabel").caption(); }

  RecordingPlatform platform;
  game::Game game{platform};
};

TEST_F(FightClockAndRepaint, TheWholeFightScreenIsRepaintedOnceASecond) {
  runMs(999);
  EXPECT_EQ(fight().repaintRequests(), 0u);
  runMs(1);
  EXPECT_EQ(fight().repaintRequests(), 1u);
  runMs(4000);
  EXPECT_EQ(fight().repaintRequests(), 5u);
  EXPECT_EQ(game.stage().title().repaintRequests(), 0u);
}

// Hidden, the fight screen keeps running: its clock counts down and its
// label changes, ready to be seen when the screen shows again.
TEST_F(FightClockAndRepaint, AHiddenFightScreenKeepsItsClockAndRepaintRunning) {
  game.stage().hide(fight());
  const auto revision = fight().revision();
  runMs(2800);
  EXPECT_EQ(game.fight().state.TimeLimit, 97);
  EXPECT_EQ(clockCaption(), "97");
  EXPECT_GT(fight().revision(), revision);
  EXPECT_EQ(fight().repaintRequests(), 2u);
}

TEST_F(FightClockAndRepaint, ShowingTheFightScreenAgainDoesNotRunLoadAgain) {
  game.fight().state.Player1healthInt = 1200;
  fight().get<stage::Image>("Player1").setLeft(4000);
  game.stage().hide(fight());
  game.stage().show(fight());
  EXPECT_EQ(game.fight().state.Player1healthInt, 1200);
  EXPECT_EQ(fight().get<stage::Image>("Player1").left(), 4000);
}

TEST_F(FightClockAndRepaint, TheMetersSetNothingWhenNothingChanged) {
  runMs(5);
  const auto revision = fight().revision();
  runMs(90);  // 90 meter ticks before any 100 ms timer: every bar already shows its value
  EXPECT_EQ(fight().revision(), revision);
}

}  // namespace
}  // namespace vantorra::testing
