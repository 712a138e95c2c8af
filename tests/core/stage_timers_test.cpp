/*
 * Pins down the timing rules of the stage clock by hanging recording handlers on real timers and
 * driving virtual time in steps. Time counts units: 60 per millisecond and 1000 per 1/60 s frame.
 * A timer's beat starts when it is enabled or when its screen loads. It ticks at most once per
 * advance step, at the first beat point inside that step, and any points it skips are dropped
 * without moving the beat. Ticks at the same instant follow table order, with the fight screen's
 * table first. Handlers can enable or disable timers, end the stage, or advance the clock, and the
 * tests check how each of these affects the schedule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::kUnitsPerFrame;
using stage::kUnitsPerMs;
using stage::Timer;
using stage::VirtualTime;

class StageTimers : public ::testing::Test, public StageRig {};

// The frame, counted from 0, whose step ends at or after the given time.
VirtualTime frameOf(VirtualTime at) { return (at - 1) / kUnitsPerFrame; }

TEST_F(StageTimers, FirstTickComesOneIntervalAfterEnabling) {
  stage.launch();
  runMs(7);
  // Enabled at 7 ms, so the beat runs at 58, 109 and 160 rather than counting from 0.
  watch("LeftPunchTimer").setEnabled(true);  // 51 ms
  runMs(160);
  EXPECT_EQ(timesOf("LeftPunchTimer"), atMs({58, 109, 160}));
}

TEST_F(StageTimers, TimersOfAScreenStartWhenItLoadsNotBefore) {
  watch("TimeLimitTimer");
  watch("RefreshForm");
  // The clock still moves before launch; the timers stay still only because no screen is loaded.
  runMs(500);  // nothing is loaded yet: nothing runs
  EXPECT_TRUE(ticks.empty());
  stage.launch();  // the fight screen loads at 500 ms
  runMs(1500);
  // Both first ticks come one interval after the load at 500 ms, at 1500 and 1900; no second tick
  // fits before the run stops at 2000 ms.
  EXPECT_EQ(ticks, (std::vector<Tick>{{"RefreshForm", ms(1500)}, {"TimeLimitTimer", ms(1900)}}));
}

TEST_F(StageTimers, TitleTimersRunOnlyOnceTheTitleScreenHasLoaded) {
  stage.launch();
  watch("BoomTimer1");                         // 75 ms
  watch("BoomTimer2");                         // 100 ms
  EXPECT_TRUE(timer("BoomTimer1").enabled());  // its design value, though it does not run yet
  runMs(250);
  EXPECT_TRUE(ticks.empty());
  stage.show(stage.title());
  runMs(110);
  // The title screen loads at 250 ms, so the 75 ms and 100 ms beats give 325 and 350; the run
  // stops at 360 ms, before either beat's next point.
  EXPECT_EQ(ticks, (std::vector<Tick>{{"BoomTimer1", ms(325)}, {"BoomTimer2", ms(350)}}));
}

TEST_F(StageTimers, EnablingATimerOfAnUnloadedScreenWaitsForTheLoad) {
  stage.launch();
  Timer& boom = watch("BoomTimer1");
  boom.setEnabled(false);
  runMs(100);
  boom.setEnabled(true);
  runMs(200);
  EXPECT_TRUE(ticks.empty());
  stage.show(stage.title());  // at 300 ms
  runMs(100);
  // The beat starts at the load at 300 ms, not at the earlier enable at 100 ms, hence the tick at
  // 375.
  EXPECT_EQ(timesOf("BoomTimer1"), atMs({375}));
}

TEST_F(StageTimers, EnabledAndDisabledWithinATickHandlerNeverTicks) {
  stage.launch();
  Timer& punch = watch("LeftPunchTimer");
  // HealthUpdateTimer runs by design, so this handler fires again and again; each time, the pair
  // of calls cancels itself before the punch timer can tick.
  timer("HealthUpdateTimer").onTick = [&punch] {
    punch.setEnabled(true);
    punch.setEnabled(false);
  };
  runMs(500);
  EXPECT_TRUE(ticks.empty());
  EXPECT_FALSE(punch.enabled());
}

TEST_F(StageTimers, EnabledAndDisabledWithinAKeyHandlerNeverTicks) {
  stage.launch();
  Timer& punch = watch("LeftPunchTimer");
  stage.fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&punch](int, int) {
    punch.setEnabled(true);
    punch.setEnabled(false);
  };
  for (int i = 0; i < 10; ++i) {
    stage.keyDown(45);
    runMs(30);
  }
  EXPECT_TRUE(ticks.empty());
}

TEST_F(StageTimers, ATimerThatDisablesItselfTicksExactlyOnce) {
  // Steps of 1 ms, one frame and 1000 ms. Even a step that spans many intervals gives exactly one
  // tick, and a fresh rig for each step size keeps the runs independent.
  for (VirtualTime step : {kUnitsPerMs, kUnitsPerFrame, ms(1000)}) {
    SCOPED_TRACE("step of " + std::to_string(step) + " units");
    StageRig rig;
    rig.stage.launch();
    Timer& punch = rig.timer("LeftPunchTimer");
    punch.onTick = [&rig, &punch] {
      rig.ticks.push_back({"LeftPunchTimer", rig.now()});
      punch.setEnabled(false);
    };
    punch.setEnabled(true);
    rig.runMs(3000, step);
    EXPECT_EQ(rig.timesOf("LeftPunchTimer"), atMs({51}));
    EXPECT_FALSE(punch.enabled());
  }
}

TEST_F(StageTimers, EnablingAnEnabledTimerKeepsItsDueTime) {
  stage.launch();
  Timer& punch = watch("LeftPunchTimer");
  punch.setEnabled(true);
  runMs(30);
  // A second enable on a running timer must not restart the interval, or the tick would move from
  // 51 to 81 ms.
  punch.setEnabled(true);  // from outside any handler
  timer("RightPunchTimer").onTick = [&punch] { punch.setEnabled(true); };
  timer("RightPunchTimer").setEnabled(true);  // and again from a tick at 81 ms
  runMs(75);
  // RightPunchTimer, enabled at 30 ms, ticks at 81 and enables the punch again; the punch stays
  // due at 102 instead of moving to 132.
  EXPECT_EQ(timesOf("LeftPunchTimer"), atMs({51, 102}));
}

TEST_F(StageTimers, DisabledAndReenabledInItsOwnTickKeepsOneTickPerInterval) {
  stage.launch();
  Timer& punch = timer("LeftPunchTimer");
  punch.onTick = [this, &punch] {
    ticks.push_back({"LeftPunchTimer", now()});
    punch.setEnabled(false);
    // Re-enabling inside its own tick starts a fresh interval from the tick time, which here
    // matches the old beat: 51, 102, 153, 204.
    punch.setEnabled(true);
  };
  punch.setEnabled(true);
  runMs(210);
  EXPECT_EQ(timesOf("LeftPunchTimer"), atMs({51, 102, 153, 204}));
  EXPECT_TRUE(punch.enabled());
}

TEST_F(StageTimers, DisablingCancelsThePendingTickAndReenablingStartsAFreshInterval) {
  stage.launch();
  Timer& punch = watch("LeftPunchTimer");
  punch.setEnabled(true);  // due at 51 ms
  runMs(20);
  punch.setEnabled(false);  // that tick is cancelled
  runMs(10);
  punch.setEnabled(true);  // due at 81 ms
  runMs(140);
  // The fresh interval from 30 ms gives ticks at 81 and 132; the run ends at 170 ms, before 183.
  EXPECT_EQ(timesOf("LeftPunchTimer"), atMs({81, 132}));
}

TEST_F(StageTimers, ATimerEnabledByATickCanTickLaterInTheSameStep) {
  stage.launch();
  Timer& dash = watch("LeftFloatForwardTimer");  // 25 ms
  Timer& punch = timer("LeftPunchTimer");
  punch.onTick = [this, &dash] {
    ticks.push_back({"LeftPunchTimer", now()});
    dash.setEnabled(true);
  };
  punch.setEnabled(true);
  // A single step of 100 ms: the dash, enabled at 51 ms, has not ticked yet in this step, so its
  // tick at 76 ms still falls inside it.
  stage.advance(ms(100));
  EXPECT_EQ(ticks, (std::vector<Tick>{{"LeftPunchTimer", ms(51)}, {"LeftFloatForwardTimer", ms(76)}}));
}

TEST_F(StageTimers, TicksAtTheSameInstantFollowTableOrderNotEnablingOrder) {
  stage.launch();
  watch("RightPunchTimer").setEnabled(true);
  watch("LeftPunchTimer").setEnabled(true);
  // Both timers are due at 51 ms; the order of the setEnabled calls does not decide which goes
  // first.
  runMs(51);
  EXPECT_EQ(ticks, (std::vector<Tick>{{"LeftPunchTimer", ms(51)}, {"RightPunchTimer", ms(51)}}));
}

TEST_F(StageTimers, WithinAStepAnEarlierDueTimeTicksFirst) {
  stage.launch();
  watch("RightPunchTimer").setEnabled(true);  // due at 51 ms
  runMs(10);
  watch("LeftPunchTimer").setEnabled(true);  // first in the table, but due at 61 ms
  // One step covers both due times, so only the due times decide the order.
  stage.advance(ms(90));
  EXPECT_EQ(ticks, (std::vector<Tick>{{"RightPunchTimer", ms(51)}, {"LeftPunchTimer", ms(61)}}));
}

TEST_F(StageTimers, TheFightScreensTimersTickBeforeTheTitleScreensAtTheSameInstant) {
  stage.show(stage.title());  // loaded first, yet its timers come last
  stage.launch();
  for (const char* name : {"BoomTimer2", "BoomTimer1", "InvisibleBoom", "BallSmashTimer", "DeathTimer",
                           "RightTornadoTimer", "LeftTornadoTimer"}) {
    watch(name);
  }
  timer("InvisibleBoom").setEnabled(true);  // 500 ms, the last timer of the fight screen
  runMs(500);
  // Groups the ticks by instant. BoomTimer1, at 75 ms, has a point at 300 ms but none at 500 ms,
  // which is why it is missing from the second list.
  std::vector<std::string> at300, at500;
  for (const Tick& tick : ticks) {
    if (tick.at == ms(300)) at300.push_back(tick.timer);
    if (tick.at == ms(500)) at500.push_back(tick.timer);
  }
  EXPECT_EQ(at300, (std::vector<std::string>{"LeftTornadoTimer", "RightTornadoTimer", "DeathTimer", "BallSmashTimer",
                                             "BoomTimer1", "BoomTimer2"}));
  EXPECT_EQ(at500, (std::vector<std::string>{"LeftTornadoTimer", "RightTornadoTimer", "DeathTimer", "BallSmashTimer",
                                             "InvisibleBoom", "BoomTimer2"}));
}

TEST_F(StageTimers, TimersOfHiddenScreensKeepTicking) {
  stage.launch();
  stage.show(stage.title());
  stage.hide(stage.title());
  stage.hide(stage.fight());
  watch("TimeLimitTimer");
  watch("BoomTimer2");
  runMs(1400);
  EXPECT_EQ(timesOf("TimeLimitTimer"), atMs({1400}));
  // Hidden screens' timers keep their beat: once in 1400 ms for the 1400 ms timer, and 14 times
  // for the 100 ms timer.
  EXPECT_EQ(timesOf("BoomTimer2").size(), 14u);
}

TEST_F(StageTimers, AStepLongerThanTheIntervalTicksOnceDropsTheRestAndKeepsTheBeat) {
  stage.launch();
  watch("LeftPunchTimer").setEnabled(true);  // beat: 51, 102, 153, 204, 255, 306, 357
  stage.advance(ms(200));                    // 51 ticks; 102 and 153 are dropped
  stage.advance(ms(10));                     // 204
  stage.advance(ms(100));                    // 255 ticks, 306 is dropped
  stage.advance(ms(50));                     // 357
  // Each step ticks only at its first beat point. The beat stays anchored at 0, so after a drop
  // the next tick still lands on a multiple of 51.
  EXPECT_EQ(timesOf("LeftPunchTimer"), atMs({51, 204, 255, 357}));
}

TEST_F(StageTimers, OneSecondOfWindowFramesTicksEachTimerAtMostOncePerFrame) {
  struct Case {
    const char* timer;
    int intervalMs;
    // These are the ticks expected in 1000 ms. A beat finer than a frame (1 or 2 ms) ticks once
    // per frame, giving 60; coarser beats tick 1000 divided by the interval, rounded down, so
    // 1000/51 gives 19.
    std::size_t ticks;  // in 60 frames of 1/60 s
  };
  for (const Case& c :
       {Case{"LeftSuperSpinTimer", 1, 60}, Case{"LeftProjectileTimer", 2, 60}, Case{"LeftFloatForwardTimer", 25, 40},
        Case{"LeftPunchTimer", 51, 19}, Case{"LeftHurtTimer", 100, 10}, Case{"LeftBlockTimer", 1000, 1}}) {
    SCOPED_TRACE(c.timer);
    StageRig rig;
    rig.stage.launch();
    Timer& watched = rig.watch(c.timer);
    ASSERT_EQ(watched.interval(), c.intervalMs);
    watched.setEnabled(true);
    for (int frame = 0; frame < 60; ++frame) rig.stage.advance(kUnitsPerFrame);
    const auto times = rig.timesOf(c.timer);
    EXPECT_EQ(times.size(), c.ticks);
    for (std::size_t i = 0; i < times.size(); ++i) {
      // Every tick must sit on a multiple of the interval, counted from the enable at time 0.
      EXPECT_EQ(times[i] % ms(c.intervalMs), 0) << "tick " << i << " is off the beat";
      if (i > 0) {
        // frameOf shows whether two ticks fell within the same 1000-unit step.
        EXPECT_NE(frameOf(times[i]), frameOf(times[i - 1])) << "two ticks in one frame";
      }
    }
  }
}

TEST_F(StageTimers, TheClockTicksAtTheEndOfThe84thFrame) {
  stage.launch();
  watch("TimeLimitTimer");
  // 83 frames reach 83000 units, just short of 1400 ms (84000 units). The 84th frame ends exactly
  // on the beat, and a point at a step's end counts as inside it.
  for (int frame = 0; frame < 83; ++frame) stage.advance(kUnitsPerFrame);
  EXPECT_TRUE(ticks.empty());
  stage.advance(kUnitsPerFrame);
  EXPECT_EQ(timesOf("TimeLimitTimer"), atMs({1400}));
  EXPECT_EQ(now(), 84 * kUnitsPerFrame);
}

TEST_F(StageTimers, ATickHandlerThatAdvancesTheClockTicksNothing) {
  stage.launch();
  watch("HealthUpdateTimer");
  Timer& punch = timer("LeftPunchTimer");
  std::size_t ticksBefore = 0, ticksAfter = 0;
  VirtualTime timeBefore = 0, timeAfter = 0;
  punch.onTick = [&] {
    ticksBefore = ticks.size();
    timeBefore = now();
    // An advance made from inside a tick handler is ignored: neither the time nor the tick list
    // moves.
    stage.advance(ms(1000));
    ticksAfter = ticks.size();
    timeAfter = now();
  };
  punch.setEnabled(true);
  runMs(51);
  EXPECT_EQ(timeBefore, ms(51));
  EXPECT_EQ(timeAfter, timeBefore);
  EXPECT_EQ(ticksAfter, ticksBefore);
  EXPECT_EQ(ticks.size(), 51u);  // the meter ticked once a millisecond, no more
  EXPECT_EQ(now(), ms(51));
}

TEST_F(StageTimers, EndHaltsEveryTickKeyAndClick) {
  stage.launch();
  watch("HealthUpdateTimer");
  watch("RightPunchTimer").setEnabled(true);
  Timer& punch = timer("LeftPunchTimer");
  punch.onTick = [this] {
    ticks.push_back({"LeftPunchTimer", now()});
    // Ending inside a tick also stops the rest of that instant: HealthUpdateTimer and
    // RightPunchTimer, both due at 51 ms, do not tick then.
    stage.end();
  };
  punch.setEnabled(true);
  int events = 0;
  auto& box = stage.fight().get<stage::TextBox>("KeyEnterText");
  box.onKeyDown = [&events](int, int) { ++events; };
  box.onKeyUp = [&events](int, int) { ++events; };
  auto& cpuButton = stage.fight().get<stage::CommandButton>("Player1CPUButton");
  cpuButton.onClick = [&events] { ++events; };

  // Steps of 1 ms, so the meter ticks at 1 to 50 ms before the step that reaches 51 ms.
  for (int i = 0; i < 51; ++i) stage.advance(kUnitsPerMs);
  ASSERT_EQ(ticks.size(), 51u);  // 50 meter ticks, then the punch that ends the program
  EXPECT_EQ(ticks.back(), (Tick{"LeftPunchTimer", ms(51)}));
  EXPECT_TRUE(stage.ended());
  EXPECT_EQ(platform.endCalls, 1);

  // After the end, advances, keys, clicks, show and a second end all do nothing: no ticks or
  // handler calls, the time stays at 51 ms, the title screen stays unloaded, and the platform's
  // end is called once.
  stage.advance(ms(1000));
  stage.keyDown(65);
  stage.keyUp(65);
  stage.click(cpuButton);
  stage.show(stage.title());
  stage.end();
  EXPECT_EQ(ticks.size(), 51u);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(now(), ms(51));
  EXPECT_FALSE(stage.title().loaded());
  EXPECT_EQ(platform.endCalls, 1);
}

TEST_F(StageTimers, VirtualTimeLastsLongerThanAnySession) {
  stage.launch();
  watch("TimeLimitTimer");
  constexpr VirtualTime kDay = ms(24LL * 60 * 60 * 1000);
  constexpr int kDays = 200 * 365;
  for (int day = 0; day < kDays; ++day) stage.advance(kDay);
  EXPECT_EQ(now(), kDays * kDay);
  ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kDays));  // one tick a step, on the 1.4 s beat
  const VirtualTime lastStepStart = (kDays - 1) * kDay;
  // Each day step ticks once, at the first 1400 ms point after the step's start; for the first
  // step, a start of 0 gives 1400 ms.
  EXPECT_EQ(ticks.back().at, (lastStepStart / ms(1400) + 1) * ms(1400));
}

// The clock's rules, case by case. Each case hangs its handlers on a launched
// stage and runs steps of the given lengths; ticks are in units (1 ms = 60).
struct ClockCase {
  // Shown by SCOPED_TRACE so that a failure names its case.
  const char* rule;
  // Runs on a freshly launched rig before any step.
  std::function<void(StageRig&)> setUp;
  // Each entry is one advance call.
  std::vector<VirtualTime> steps;
  // The complete expected tick list, in order, in units.
  std::vector<Tick> ticks;
};

// Watches the timer and, after writing each tick down, runs the given action.
Timer& watchThen(StageRig& rig, std::string_view name, std::function<void()> action) {
  Timer& watched = rig.timer(name);
  // The handler holds references to the rig and the timer, so it must not run after the rig is
  // gone; the tick is recorded before the action runs, so it comes ahead of anything the action
  // causes.
  watched.onTick = [&rig, &watched, action] {
    rig.ticks.push_back({watched.name(), rig.now()});
    action();
  };
  return watched;
}

TEST(ClockRules, HoldInEveryCase) {
  const std::vector<ClockCase> cases{
      {"ticks of one step come by due time, ties in table order, missed ones dropped",
       [](StageRig& r) {
         // In frames of 1000 units, the 1 ms and 2 ms timers tick once per frame, at the first
         // point after the frame's start (1020 and 1080 in the second frame). At 2040 both are
         // due, and the 2 ms timer, earlier in the table, goes first.
         r.watch("LeftSuperSpinTimer").setEnabled(true);     // 1 ms, last of the three in the table
         r.watch("LeftProjectileTimer").setEnabled(true);    // 2 ms
         r.watch("LeftFloatForwardTimer").setEnabled(true);  // 25 ms, first
       },
       {kUnitsPerFrame, kUnitsPerFrame, kUnitsPerFrame, kUnitsPerFrame},
       {{"LeftSuperSpinTimer", 60},
        {"LeftProjectileTimer", 120},
        {"LeftSuperSpinTimer", 1020},
        {"LeftProjectileTimer", 1080},
        {"LeftFloatForwardTimer", 1500},
        {"LeftProjectileTimer", 2040},
        {"LeftSuperSpinTimer", 2040},
        {"LeftFloatForwardTimer", 3000},
        {"LeftSuperSpinTimer", 3060},
        {"LeftProjectileTimer", 3120}}},
      {"a timer booked after its tie partner still ticks first when it comes first in the table",
       [](StageRig& r) {
         Timer& left = r.watch("LeftFloatForwardTimer");
         // Right ticks at 25 ms and enables Left, due at 50 ms in the same step. Right's own
         // points at 50 and 75 ms are dropped because it has already ticked. In the next step both
         // reach 100 ms, and Left goes first by table order.
         watchThen(r, "RightFloatForwardTimer", [&left] { left.setEnabled(true); }).setEnabled(true);
       },
       {ms(80), ms(80)},
       {{"RightFloatForwardTimer", ms(25)},
        {"LeftFloatForwardTimer", ms(50)},
        {"LeftFloatForwardTimer", ms(100)},
        {"RightFloatForwardTimer", ms(100)}}},
      {"a timer that has ticked, disabled and enabled again later in the step, waits for the next step",
       [](StageRig& r) {
         Timer& spin = r.watch("LeftSuperSpinTimer");
         spin.setEnabled(true);
         // Spin ticked at 1 ms. The re-enable at 25 ms books a tick at 26 ms, but having ticked in
         // this step it waits, so the next step's first point on the new beat is 101 ms.
         watchThen(r, "RightFloatForwardTimer", [&spin] {
           spin.setEnabled(false);
           spin.setEnabled(true);
         }).setEnabled(true);
       },
       {ms(100), ms(100), ms(100)},
       {{"LeftSuperSpinTimer", ms(1)},
        {"RightFloatForwardTimer", ms(25)},
        {"LeftSuperSpinTimer", ms(101)},
        {"RightFloatForwardTimer", ms(125)},
        {"LeftSuperSpinTimer", ms(201)},
        {"RightFloatForwardTimer", ms(225)}}},
      {"a timer due later in the step, disabled and enabled again, ticks one interval later in it",
       [](StageRig& r) {
         Timer& punch = r.watch("LeftPunchTimer");
         punch.setEnabled(true);
         // The punch has not ticked yet in this step, so the re-enable at 25 ms moves its tick
         // from 51 to 76 ms inside the same 100 ms step.
         watchThen(r, "LeftFloatForwardTimer", [&punch] {
           punch.setEnabled(false);
           punch.setEnabled(true);
         }).setEnabled(true);
       },
       {ms(100)},
       {{"LeftFloatForwardTimer", ms(25)}, {"LeftPunchTimer", ms(76)}}},
      {"a disable cancels a tick due later in the same step",
       [](StageRig& r) {
         Timer& punch = r.watch("LeftPunchTimer");
         punch.setEnabled(true);
         // The disable at 25 ms drops the punch's tick at 51 ms, and nothing enables it again.
         watchThen(r, "LeftFloatForwardTimer", [&punch] { punch.setEnabled(false); }).setEnabled(true);
       },
       {ms(100), ms(100)},
       {{"LeftFloatForwardTimer", ms(25)}, {"LeftFloatForwardTimer", ms(125)}}},
      {"a disable cancels the tick booked by a timer that has ticked in the same step",
       [](StageRig& r) {
         Timer& spin = r.watch("LeftSuperSpinTimer");
         spin.setEnabled(true);
         // Spin's next tick, booked right after its tick at 1 ms, is cancelled at 25 ms.
         watchThen(r, "RightFloatForwardTimer", [&spin] { spin.setEnabled(false); }).setEnabled(true);
       },
       {ms(100), ms(100)},
       {{"LeftSuperSpinTimer", ms(1)}, {"RightFloatForwardTimer", ms(25)}, {"RightFloatForwardTimer", ms(125)}}},
      {"the next tick is booked before the handler runs",
       [](StageRig& r) {
         Timer& punch = r.timer("LeftPunchTimer");
         // due(), read inside the handler, already shows the next tick at 102 ms, one interval
         // after 51.
         watchThen(r, "LeftPunchTimer", [&r, &punch] { r.ticks.push_back({"booked", punch.due()}); }).setEnabled(true);
       },
       {ms(60)},
       {{"LeftPunchTimer", ms(51)}, {"booked", ms(102)}}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.rule);
    StageRig rig;
    rig.stage.launch();
    c.setUp(rig);
    for (VirtualTime step : c.steps) rig.stage.advance(step);
    EXPECT_EQ(rig.ticks, c.ticks);
  }
}

// With every timer of both screens running from time 0, a timer ticks in
// exactly those steps that hold a point of its beat, at the first such point;
// ticks of one instant come in table order, the fight screen's table first.
TEST_F(StageTimers, RandomStepsFollowTheScheduleExactly) {
  // Showing the title screen before launch loads both screens at time 0, so every beat counts from
  // 0, as the expected schedule below assumes.
  stage.show(stage.title());
  stage.launch();
  std::vector<Timer*> all;
  for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    for (Timer* each : screen->timers()) all.push_back(each);
  }
  ASSERT_EQ(all.size(), 75u);
  for (Timer* each : all) {
    watch(each->name());
    each->setEnabled(true);
  }
  // A fixed seed makes the step lengths the same in every run.
  std::mt19937 random(2024);
  std::vector<Tick> expected;
  VirtualTime start = 0;
  for (int i = 0; i < 400; ++i) {
    // One step in four is up to 2000 ms long; the rest are under 3000 units (50 ms). A step of 0
    // is possible and must tick nothing.
    const VirtualTime step =
        random() % 4 == 0 ? static_cast<VirtualTime>(random() % ms(2000)) : static_cast<VirtualTime>(random() % 3000);
    std::vector<std::pair<VirtualTime, std::size_t>> due;
    for (std::size_t k = 0; k < all.size(); ++k) {
      const VirtualTime interval = ms(all[k]->interval());
      // This is the first beat point strictly after the step's start; it ticks if it falls at or
      // before the step's end. For example, with a start of 100 ms and an interval of 75 ms,
      // 100/75 is 1, so the next point is 150 ms.
      const VirtualTime next = (start / interval + 1) * interval;
      if (next <= start + step) due.push_back({next, k});
    }
    // Sorting by (time, index) gives due-time order, and ties follow the order of all, which lists
    // the fight screen's table first.
    std::sort(due.begin(), due.end());
    for (const auto& [at, k] : due) expected.push_back({all[k]->name(), at});
    stage.advance(step);
    start += step;
  }
  ASSERT_EQ(now(), start);
  // mismatch finds the first tick that differs, so a failure reports that tick instead of the
  // whole list.
  const auto [got, want] = std::mismatch(ticks.begin(), ticks.end(), expected.begin(), expected.end());
  EXPECT_TRUE(got == ticks.end() && want == expected.end())
      << "first difference at tick " << (got - ticks.begin()) << " of " << expected.size() << ": got "
      << (got == ticks.end() ? std::string("nothing") : ::testing::PrintToString(*got)) << ", expected "
      << (want == expected.end() ? std::string("nothing") : ::testing::PrintToString(*want));
}

}  // namespace
}  // namespace vantorra::testing
