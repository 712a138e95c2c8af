/*
 * Tests that a stage snapshot captures and gives back the whole running game. Each test builds a
 * GameRig, which launches a game on a recording platform and moves virtual time one millisecond
 * per step, then saves a snapshot, changes something and restores it. Snapshots are compared by
 * firstDifference, which is empty when they match and otherwise names the first field that
 * differs, and by checksum. Restoring is checked for timers' due times, screens not yet loaded,
 * the random position, another game of the same kind, reused snapshots, malformed snapshots and
 * calls made inside a timer tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

// One millisecond of virtual time: 700 ms is 42000 units, as the expected time texts below show.
constexpr stage::VirtualTime kMs = stage::kUnitsPerMs;

struct GameRig {
  RecordingPlatform platform;
  game::Game game{platform};
  GameRig() { game.launch(); }

  stage::Stage& stage() { return game.stage(); }
  stage::Screen& fight() { return game.stage().fight(); }
  fight::FightState& state() { return game.fight().state; }
  // Calls advance once per millisecond, so runMs(700) moves the clock by 700 * kMs.
  void runMs(int ms) {
    for (int i = 0; i < ms; ++i) stage().advance(kMs);
  }
};

// Each change is one thing a handler can do; a snapshot taken before it names
// it as the first difference, and restoring the snapshot takes it back.
TEST(Snapshot, RestoreTakesBackEveryKindOfChangeAndTheDifferenceNamesIt) {
  // The expected difference is only the start of the text, in the form "name: before / after"; the
  // random position entry gives just its name because the drawn values are not fixed.
  struct Case {
    const char* change;
    std::function<void(GameRig&)> apply;
    std::string difference;
  };
  const std::vector<Case> cases{
      {"a fighter steps", [](GameRig& r) { r.fight().get<stage::Image>("Player1").setLeft(3100); },
       "FightScreen.Player1.Left: 3000 / 3100"},
      {"a fighter takes a pose",
       [](GameRig& r) {
         auto& fighter = r.fight().get<stage::Image>("Player1");
         fighter.showPictureOf(r.fight().get<stage::Image>("LeftPunch1"));
       },
       "FightScreen.Player1.Picture: FightScreen.LeftStand / FightScreen.LeftPunch1"},
      {"a bar shrinks", [](GameRig& r) { r.fight().get<stage::Shape>("Player2HealthBar").setWidth(3000); },
       "FightScreen.Player2HealthBar.Width: 3500 / 3000"},
      {"an image shows", [](GameRig& r) { r.fight().get<stage::Image>("BallLeft").setVisible(true); },
       "FightScreen.BallLeft.Visible: false / true"},
      {"a label's caption", [](GameRig& r) { r.fight().get<stage::Label>("WinLabel").setCaption("Draw"); },
       "FightScreen.WinLabel.Caption: \"\" / \"Draw\""},
      {"a CPU button is clicked",
       [](GameRig& r) { r.stage().click(r.fight().get<stage::CommandButton>("Player2CPUButton")); },
       "FightScreen.Player2CPUButton.Caption: \"Player 2 CPU\" / \"Player 2 Human\""},
      {"a move timer starts", [](GameRig& r) { r.fight().get<stage::Timer>("RightKickTimer").setEnabled(true); },
       "FightScreen.RightKickTimer.Enabled: false / true"},
      {"a running timer restarts later",
       [](GameRig& r) {
         // Turning the clock timer off and on schedules it one interval from now: at 700 ms its
         // next tick moves from 1400 ms (84000) to 700 + 1400 = 2100 ms (126000).
         auto& clock = r.fight().get<stage::Timer>("TimeLimitTimer");
         clock.setEnabled(false);
         clock.setEnabled(true);
       },
       "FightScreen.TimeLimitTimer next tick (1/60000 s): 84000 / 126000"},
      {"the background darkens", [](GameRig& r) { r.fight().setBackColor(stage::colors::kBlack); },
       "FightScreen.BackColor: 16777215 / 0"},
      {"the title screen opens", [](GameRig& r) { r.stage().show(r.stage().title()); }, "Title.Loaded: false / true"},
      {"a fight variable", [](GameRig& r) { r.state().Player2healthInt = 3000; }, "Player2healthInt: 3500 / 3000"},
      {"a random draw", [](GameRig& r) { r.stage().random(); }, "random position: "},
      {"the clock runs", [](GameRig& r) { r.stage().advance(kMs); }, "time (1/60000 s): 42000 / 42060"},
      {"the program ends", [](GameRig& r) { r.stage().end(); }, "Ended: false / true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A fresh rig for each case keeps one case's change out of the next, and 700 ms puts the clock
    // and the time limit timer mid-run.
    GameRig rig;
    rig.runMs(700);
    const stage::Snapshot before = rig.stage().save();
    c.apply(rig);
    const stage::Snapshot after = rig.stage().save();
    // The checksum must move as well, so every kind of change is part of the sum.
    EXPECT_NE(stage::checksum(after), stage::checksum(before));
    // The full difference text is printed on failure, since only its start is checked.
    EXPECT_TRUE(rig.stage().firstDifference(before, after).starts_with(c.difference))
        << rig.stage().firstDifference(before, after);

    // Restoring must leave nothing behind: a new save matches the earlier one both field by field
    // and by checksum.
    rig.stage().restore(before);
    const stage::Snapshot restored = rig.stage().save();
    EXPECT_EQ(rig.stage().firstDifference(before, restored), "");
    EXPECT_EQ(stage::checksum(restored), stage::checksum(before));
  }
}

TEST(Snapshot, APendingTickComesBackWithItsDueTime) {
  GameRig rig;
  rig.runMs(700);
  const stage::Snapshot at700 = rig.stage().save();
  // From 700 ms to 2800 ms the clock ticks at 1400 and 2800 ms, taking TimeLimit from 99 to 97.
  rig.runMs(2100);  // the clock has ticked twice
  ASSERT_EQ(rig.state().TimeLimit, 97);
  rig.stage().restore(at700);
  EXPECT_EQ(rig.state().TimeLimit, 99);
  // The restored tick is due at 1400 ms again, so 699 ms later it has not fired and one more
  // millisecond fires it; the label shows that its handler ran.
  rig.runMs(699);
  EXPECT_EQ(rig.state().TimeLimit, 99);
  rig.runMs(1);  // 1400 ms: the first clock tick, as it was before
  EXPECT_EQ(rig.state().TimeLimit, 98);
  EXPECT_EQ(rig.fight().get<stage::Label>("TimeLimitLabel").caption(), "98");
}

TEST(Snapshot, AScreenNotYetLoadedLoadsAgainAndItsTimersWaitForIt) {
  GameRig rig;
  // Saved before the title screen has ever been shown, so the snapshot holds it as not loaded.
  const stage::Snapshot beforeTitle = rig.stage().save();
  stage::Screen& title = rig.stage().title();
  std::vector<stage::Timer*> started;
  for (stage::Timer* timer : title.timers()) {
    // These timers are enabled before the title loads; showing the title is what gives them a due
    // time.
    if (timer->enabled()) started.push_back(timer);
  }
  ASSERT_FALSE(started.empty());
  rig.stage().show(title);
  ASSERT_NE(started.front()->due(), stage::Timer::kNotScheduled);

  // Restoring unloads the title and takes the due times away, so the timers cannot tick for a
  // screen that is not loaded.
  rig.stage().restore(beforeTitle);
  EXPECT_FALSE(title.loaded());
  for (stage::Timer* timer : started) EXPECT_EQ(timer->due(), stage::Timer::kNotScheduled) << timer->name();
  rig.runMs(5);
  rig.stage().show(title);  // loads again: its timers start one interval from now
  for (stage::Timer* timer : started) {
    EXPECT_EQ(timer->due(), rig.stage().clock().now() + stage::milliseconds(timer->interval())) << timer->name();
  }
}

TEST(Snapshot, ARandomPositionComesBackSoTheSameNumbersAreDrawn) {
  GameRig rig;
  rig.stage().random();
  // The draw before saving puts the random position past its start.
  const stage::Snapshot saved = rig.stage().save();
  const double first = rig.stage().random();
  const double second = rig.stage().random();
  rig.stage().restore(saved);
  EXPECT_EQ(rig.stage().random(), first);
  EXPECT_EQ(rig.stage().random(), second);
}

TEST(Snapshot, ASnapshotRestoresIntoAnotherGameOfTheSameKind) {
  GameRig first;
  first.stage().keyDown(39);
  first.stage().keyDown(45);
  first.runMs(300);
  const stage::Snapshot saved = first.stage().save();
  GameRig second;
  // The second game has no keys held and is at its own start time; after the restore it must match
  // the saved state exactly, and both games then run in step for 500 ms.
  second.stage().restore(saved);
  EXPECT_EQ(second.stage().firstDifference(saved, second.stage().save()), "");
  first.runMs(500);
  second.runMs(500);
  EXPECT_EQ(first.stage().firstDifference(first.stage().save(), second.stage().save()), "");
}

TEST(Snapshot, SavingIntoAUsedSnapshotGivesTheSameAsAFreshOne) {
  GameRig rig;
  stage::Snapshot reused = rig.stage().save();
  rig.stage().click(rig.fight().get<stage::CommandButton>("Player1CPUButton"));
  rig.fight().get<stage::Label>("WinLabel").setCaption("Player 1 Wins!");
  rig.runMs(50);
  // Saving over a snapshot that holds an older state must give the same as a new save, with
  // nothing left from its old contents.
  rig.stage().save(reused);
  EXPECT_EQ(reused, rig.stage().save());
}

TEST(Snapshot, ABadSnapshotIsRefusedAndChangesNothing) {
  GameRig rig;
  rig.runMs(100);
  const stage::Snapshot good = rig.stage().save();
  struct Case {
    const char* fault;
    std::function<void(stage::Snapshot&)> spoil;
  };
  for (const Case& c : {Case{"an object missing", [](stage::Snapshot& s) { s.objects.pop_back(); }},
                        Case{"a timer too many", [](stage::Snapshot& s) { s.timers.push_back({}); }},
                        Case{"a caption missing", [](stage::Snapshot& s) { s.captions.pop_back(); }},
                        Case{"a state block cut short", [](stage::Snapshot& s) { s.blocks.pop_back(); }},
                        Case{"a picture no screen has", [](stage::Snapshot& s) { s.objects[0].picture = 99999; }}}) {
    SCOPED_TRACE(c.fault);
    stage::Snapshot bad = rig.stage().save();
    // Setting the time to 0 makes the spoiled snapshot differ from the live game in its clock too,
    // so a restore that applied any part of it before refusing would show in the comparison below.
    bad.now = 0;
    c.spoil(bad);
    // Each case breaks one list's length or points a picture past every screen; restore must throw
    // invalid_argument and the game must still match the good snapshot.
    EXPECT_THROW(rig.stage().restore(bad), std::invalid_argument);
    EXPECT_EQ(rig.stage().firstDifference(good, rig.stage().save()), "");
  }
}

TEST(Snapshot, NeitherSavedNorRestoredInsideATick) {
  GameRig rig;
  const stage::Snapshot saved = rig.stage().save();
  auto& timer = rig.fight().get<stage::Timer>("InvisibleBoom");
  int refusals = 0;
  timer.onTick = [&] {
    try {
      rig.stage().save();
    } catch (const std::logic_error&) {
      ++refusals;
    }
    try {
      rig.stage().restore(saved);
    } catch (const std::logic_error&) {
      ++refusals;
    }
    // The handler turns its own timer off, so it runs once and the two refusals come from one save
    // and one restore.
    timer.setEnabled(false);
  };
  timer.setEnabled(true);
  rig.runMs(1000);
  EXPECT_EQ(refusals, 2);
}

}  // namespace
}  // namespace vantorra::testing
