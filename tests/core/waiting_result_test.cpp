/*
 * Tests that a result announced on the stage holds play until it is acknowledged. HeldStep makes a
 * bare stage's punch timer announce in its tick, and logs each tick, key, click and
 * acknowledgement with the clock's time for the tests to compare. KnockOut runs the whole game
 * with Player 2's health at zero until the judge announces. Both check that a waiting result stops
 * the clock and input, that acknowledging finishes the held step, and that a snapshot keeps the
 * waiting result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::Timer;

// A bare stage on which the Player 1 punch timer announces a result at its
// only tick, 51 ms in; in the same step the dash timer (25 ms) has ticked
// already and Player 2's punch timer is due at the same instant.
class HeldStep : public ::testing::Test, public StageRig {
 protected:
  HeldStep() {
    stage.launch();
    Timer& punch = timer("LeftPunchTimer");
    // Disables itself after announcing, so the punch ticks only once.
    punch.onTick = [this, &punch] {
      ticks.push_back({punch.name(), now()});
      stage.announce("Player 1 WINS!");
      punch.setEnabled(false);
    };
    stage.onAcknowledge = [this] { ticks.push_back({"acknowledged", now()}); };
    stage::TextBox& keys = stage.fight().get<stage::TextBox>("KeyEnterText");
    keys.onKeyDown = [this](int code, int) { ticks.push_back({"key " + std::to_string(code), now()}); };
    stage::CommandButton& cpu = stage.fight().get<stage::CommandButton>("Player1CPUButton");
    cpu.onClick = [this] { ticks.push_back({"click", now()}); };
    watch("LeftFloatForwardTimer").setEnabled(true);
    watch("RightPunchTimer").setEnabled(true);
    punch.setEnabled(true);
  }
};

TEST_F(HeldStep, AnAnnouncedResultHoldsTheClockAfterItsHandler) {
  stage.advance(ms(60));
  // Play stops at the announcing tick: the clock stays at 51 ms instead of reaching 60, and Player
  // 2's punch, due at 51 ms too, has not run yet.
  EXPECT_EQ(ticks, (std::vector<Tick>{{"LeftFloatForwardTimer", ms(25)}, {"LeftPunchTimer", ms(51)}}));
  EXPECT_TRUE(stage.messageWaiting());
  EXPECT_EQ(stage.waitingMessage(), "Player 1 WINS!");
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Player 1 WINS!"});
  EXPECT_EQ(now(), ms(51));
}

TEST_F(HeldStep, WhileTheResultWaitsNoTimePassesAndNoInputReachesTheGame) {
  stage.advance(ms(60));
  // The log at the hold; the advance, keys and click below must add nothing to it.
  const std::vector<Tick> before = ticks;
  stage.advance(ms(500));
  stage.keyDown(39);
  stage.keyUp(39);
  stage.click(stage.fight().get<stage::CommandButton>("Player1CPUButton"));
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(now(), ms(51));
}

TEST_F(HeldStep, AcknowledgingRunsTheRestOfTheHandlerThenTheRestOfTheStep) {
  stage.advance(ms(60));
  stage.acknowledge();
  EXPECT_FALSE(stage.messageWaiting());
  EXPECT_EQ(stage.waitingMessage(), "");
  // The dash ticked in this step already: its tick due at 50 ms is dropped.
  EXPECT_EQ(ticks, (std::vector<Tick>{{"LeftFloatForwardTimer", ms(25)},
                                      {"LeftPunchTimer", ms(51)},
                                      {"acknowledged", ms(51)},
                                      {"RightPunchTimer", ms(51)}}));
  // Acknowledging finishes the held 60 ms step, so the clock reaches 60 and keys are heard again.
  EXPECT_EQ(now(), ms(60));
  stage.keyDown(39);
  EXPECT_EQ(ticks.back(), (Tick{"key 39", ms(60)}));
  stage.acknowledge();  // nothing waits: nothing happens
  EXPECT_EQ(ticks.back(), (Tick{"key 39", ms(60)}));
}

TEST_F(HeldStep, ASnapshotTakenWhileAResultWaitsRestoresToAWaitingResult) {
  stage.advance(ms(60));
  const stage::Snapshot held = stage.save();
  stage.acknowledge();
  runMs(100);
  const std::vector<Tick> firstTime = ticks;
  const stage::Snapshot after = stage.save();

  stage.restore(held);
  EXPECT_TRUE(stage.messageWaiting());
  EXPECT_EQ(stage.waitingMessage(), "Player 1 WINS!");
  EXPECT_EQ(now(), ms(51));
  // Cuts the log back to the two ticks it held when the snapshot was taken, so that the replay's
  // log can be compared whole with the first run's.
  ticks.resize(2);
  stage.acknowledge();
  runMs(100);
  EXPECT_EQ(ticks, firstTime);  // the dash does not tick twice in the held step
  // An empty difference means the replay ends in the same state as the first run.
  EXPECT_EQ(stage.firstDifference(after, stage.save()), "");
}

// The whole game: a knock-out decided by the judge.
struct KnockOut : ::testing::Test {
  RecordingPlatform platform;
  game::Game game{platform};
  stage::Stage& stage = game.stage();

  KnockOut() {
    game.launch();
    game.fight().state.Player2healthInt = 0;
    // One millisecond at a time, for at most 200 ms, until the judge announces a result.
    for (int ms = 0; ms < 200 && !stage.messageWaiting(); ++ms) stage.advance(stage::kUnitsPerMs);
  }
};

TEST_F(KnockOut, TheResultWaitsOnTheFightScreenUntilAcknowledged) {
  ASSERT_TRUE(stage.messageWaiting());
  EXPECT_EQ(stage.waitingMessage(), "Player 1 WINS!");
  EXPECT_EQ(game.fight().waitingResult(), fight::RoundResult::Player1KnockOut);
  EXPECT_EQ(stage.fight().get<stage::Label>("WinLabel").caption(), "Player 1 Wins!");
  EXPECT_TRUE(stage.fight().visible());
  EXPECT_FALSE(stage.title().visible());

  // Acknowledging clears the result, shows the title screen and resets the fight: Player 2's
  // health goes back to full and the win caption is emptied.
  stage.acknowledge();
  EXPECT_EQ(game.fight().waitingResult(), std::nullopt);
  EXPECT_TRUE(stage.title().visible());
  EXPECT_FALSE(stage.fight().visible());
  EXPECT_EQ(game.fight().state.Player2healthInt, fight::kFull);
  EXPECT_EQ(stage.fight().get<stage::Label>("WinLabel").caption(), "");
}

TEST_F(KnockOut, BothHealthsGoneAtOnceGiveOneResultForPlayer2) {
  stage.acknowledge();
  stage.click(stage.title().get<stage::CommandButton>("HumanHuman"));
  game.fight().state.Player1healthInt = 0;
  game.fight().state.Player2healthInt = 0;
  for (int ms = 0; ms < 200 && !stage.messageWaiting(); ++ms) stage.advance(stage::kUnitsPerMs);
  EXPECT_EQ(game.fight().waitingResult(), fight::RoundResult::Player2KnockOut);
  stage.acknowledge();
  EXPECT_FALSE(stage.messageWaiting());
  // The platform heard the fixture's result and then this round's, each once.
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"Player 1 WINS!", "Player 2 Wins"}));
}

TEST_F(KnockOut, AWaitingResultComesBackWithASnapshot) {
  const stage::Snapshot waiting = stage.save();
  stage.acknowledge();
  // Acknowledging changes the game, so the restore below has something to bring back.
  EXPECT_NE(stage.firstDifference(waiting, stage.save()), "");
  stage.restore(waiting);
  EXPECT_TRUE(stage.messageWaiting());
  EXPECT_EQ(game.fight().waitingResult(), fight::RoundResult::Player1KnockOut);
  EXPECT_EQ(stage.firstDifference(waiting, stage.save()), "");
}

}  // namespace
}  // namespace vantorra::testing
