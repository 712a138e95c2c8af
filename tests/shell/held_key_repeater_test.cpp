/*
 * Checks HeldKeyRepeater, which passes key presses and releases on as downs and ups and adds its
 * own repeats for held keys at a RepeatTiming rate. A press gives one down, or nothing for a key
 * already held. poll(now) gives the repeats due by then, each key timed from its own press and at
 * most kMostRepeatsPerPoll in one call. release gives one up for a held key, and releaseAll lets
 * go of every held key. Times passed in are milliseconds; the timing keeps its delay in
 * milliseconds and its interval in microseconds. RepeatTiming::fromDesktop builds a timing from
 * desktop settings and keeps defaults for impossible ones.
 */
#include "shell/input/held_key_repeater.h"

#include <gtest/gtest.h>

#include <map>

namespace vantorra::shell {
namespace {

constexpr int kRight = 39;
constexpr int kPlayer2Forward = 65;  // A
constexpr int kPlayer2Power = 66;    // B

using Actions = std::vector<KeyAction>;
KeyAction down(int code) { return {true, code, 0}; }
KeyAction up(int code) { return {false, code, 0}; }

// Takes whole milliseconds; the interval is stored in microseconds, so 40 ms becomes 40000.
RepeatTiming timing(std::int64_t delayMs, std::int64_t intervalMs) {
  return RepeatTiming{.delayMs = delayMs, .intervalUs = intervalMs * 1000};
}

// Polls every stepMs from fromMs to toMs (both included) and notes when each repeat came.
std::vector<std::pair<std::int64_t, KeyAction>> pollEvery(HeldKeyRepeater& repeater, std::int64_t fromMs,
                                                          std::int64_t toMs, std::int64_t stepMs) {
  // Each repeat is paired with the poll time it came out at, which with coarse polling is later
  // than when it fell due.
  std::vector<std::pair<std::int64_t, KeyAction>> heard;
  for (std::int64_t now = fromMs; now <= toMs; now += stepMs) {
    for (const KeyAction& action : repeater.poll(now)) heard.emplace_back(now, action);
  }
  return heard;
}

// For the default and two other timings, a press is one down at once. Nothing comes one
// millisecond before the delay, one repeat comes exactly at it, and polling again at that same
// time gives none.
TEST(HeldKeyRepeater, APressIsOneKeyDownAndTheFirstRepeatWaitsForTheDelay) {
  for (const RepeatTiming& t : {RepeatTiming{}, timing(660, 40), timing(250, 10)}) {
    HeldKeyRepeater repeater(t);
    EXPECT_EQ(repeater.press(kRight, 0, 1000), down(kRight));
    EXPECT_EQ(repeater.poll(1000 + t.delayMs - 1), Actions{}) << t.delayMs;
    EXPECT_EQ(repeater.poll(1000 + t.delayMs), Actions{down(kRight)}) << t.delayMs;
    EXPECT_EQ(repeater.poll(1000 + t.delayMs), Actions{}) << t.delayMs;
  }
}

TEST(HeldKeyRepeater, RepeatsKeepTheDesktopRateHoweverOftenItIsPolled) {
  for (const RepeatTiming& t : {RepeatTiming{}, timing(660, 40), timing(250, 10)}) {
    for (std::int64_t stepMs : {1, 16, 33}) {
      HeldKeyRepeater repeater(t);
      repeater.press(kRight, 0, 0);
      constexpr std::int64_t kHeldMs = 3000;
      const auto heard = pollEvery(repeater, 0, kHeldMs, stepMs);
      // Due at the delay and every interval after it, up to the last poll.
      const std::int64_t lastPoll = kHeldMs / stepMs * stepMs;
      // For 660 ms and 40 ms polled every 33 ms, the last poll is 3000 / 33 × 33 = 2970. That
      // gives (2970 − 660) × 1000 / 40000 + 1 = 57 + 1 = 58 repeats, however coarse the polling.
      const std::int64_t expected = (lastPoll - t.delayMs) * 1000 / t.intervalUs + 1;
      EXPECT_EQ(static_cast<std::int64_t>(heard.size()), expected) << t.intervalUs << " polled every " << stepMs;
      // With 1 ms polling each repeat comes out within a millisecond of when it fell due, so every
      // gap lies within 1 ms of the interval.
      if (stepMs == 1) {
        for (std::size_t i = 1; i < heard.size(); ++i) {
          const std::int64_t gap = heard[i].first - heard[i - 1].first;
          EXPECT_NEAR(gap * 1000.0, static_cast<double>(t.intervalUs), 1000.0) << i;
        }
      }
    }
  }
}

// Right, pressed at 0, repeats every 50 ms from 500, (2000 − 500) / 50 + 1 = 31 times, whatever B
// does. B is held only 50 ms each time, so it never repeats.
TEST(HeldKeyRepeater, EveryKeyDownRepeatsOnItsOwnScheduleWhateverIsPressedLater) {
  HeldKeyRepeater repeater(timing(500, 50));
  repeater.press(kRight, 0, 0);
  // Player 2 taps B every 300 ms while Player 1 holds Right.
  std::map<int, int> downs;
  for (std::int64_t now = 0; now <= 2000; ++now) {
    if (now % 300 == 100) {
      ASSERT_EQ(repeater.press(kPlayer2Power, 0, now), down(kPlayer2Power));
    }
    if (now % 300 == 150) {
      ASSERT_EQ(repeater.release(kPlayer2Power, 0), up(kPlayer2Power));
    }
    for (const KeyAction& action : repeater.poll(now)) ++downs[action.keyCode];
  }
  EXPECT_EQ(downs[kRight], (2000 - 500) / 50 + 1);
  EXPECT_EQ(downs[kPlayer2Power], 0);  // never held as long as the delay

  // Both forward keys held: both repeat, each counted from its own press.
  HeldKeyRepeater both(timing(500, 50));
  both.press(kRight, 0, 0);
  both.press(kPlayer2Forward, 0, 120);
  const auto heard = pollEvery(both, 0, 1000, 1);
  std::map<int, std::vector<std::int64_t>> at;
  for (const auto& [now, action] : heard) at[action.keyCode].push_back(now);
  ASSERT_FALSE(at[kRight].empty());
  ASSERT_FALSE(at[kPlayer2Forward].empty());
  // Right repeats at 500, 550 and on to 1000, eleven times. The key pressed at 120 starts at 620
  // and repeats up to 970, eight times.
  EXPECT_EQ(at[kRight].front(), 500);
  EXPECT_EQ(at[kPlayer2Forward].front(), 620);
  EXPECT_EQ(at[kRight].size(), 11u);
  EXPECT_EQ(at[kPlayer2Forward].size(), 8u);

  // Letting go of one leaves the other repeating.
  EXPECT_EQ(both.release(kPlayer2Forward, 0), up(kPlayer2Forward));
  // Right keeps its own schedule, with the next repeats at 1050 and 1100.
  EXPECT_EQ(both.poll(1050), Actions{down(kRight)});
  EXPECT_EQ(both.poll(1100), Actions{down(kRight)});
}

// Both keys fall due at 510 and come out in press order, not in key-code order.
TEST(HeldKeyRepeater, KeysDueAtOnceRepeatInTheOrderTheyWentDown) {
  HeldKeyRepeater repeater(timing(500, 50));
  repeater.press(kPlayer2Forward, 0, 10);
  repeater.press(kRight, 0, 10);
  EXPECT_EQ(repeater.poll(510), (Actions{down(kPlayer2Forward), down(kRight)}));
}

// By 600 three repeats are due, at 500, 550 and 600. Release gives one up carrying the value
// passed to it. A second release, or one for a key never pressed, gives nothing. A new press waits
// the whole delay again from its own time.
TEST(HeldKeyRepeater, AReleaseIsOneKeyUpAndEndsTheRepeats) {
  HeldKeyRepeater repeater(timing(500, 50));
  repeater.press(kRight, 0, 0);
  EXPECT_EQ(repeater.poll(600).size(), 3u);
  EXPECT_EQ(repeater.release(kRight, 2), (KeyAction{false, kRight, 2}));
  EXPECT_EQ(repeater.release(kRight, 0), std::nullopt);
  EXPECT_EQ(repeater.release(kPlayer2Forward, 0), std::nullopt);  // never down
  EXPECT_EQ(repeater.poll(5000), Actions{});
  EXPECT_FALSE(repeater.isDown(kRight));
  // Pressed again, it waits for the whole delay once more.
  repeater.press(kRight, 0, 6000);
  EXPECT_EQ(repeater.poll(6499), Actions{});
  EXPECT_EQ(repeater.poll(6500), Actions{down(kRight)});
}

// releaseAll gives an up for each key still held, each with the value it was pressed with, and
// skips the one already released. Afterwards there is nothing left to release or repeat.
TEST(HeldKeyRepeater, LosingTheKeyboardReleasesEveryKeyOnceAndStopsTheRepeats) {
  HeldKeyRepeater repeater(timing(500, 50));
  repeater.press(kRight, 0, 0);
  repeater.press(kPlayer2Forward, 1, 100);
  repeater.press(kPlayer2Power, 0, 200);
  repeater.release(kPlayer2Power, 0);
  EXPECT_EQ(repeater.releaseAll(), (Actions{up(kRight), {false, kPlayer2Forward, 1}}));
  EXPECT_EQ(repeater.releaseAll(), Actions{});
  EXPECT_EQ(repeater.poll(5000), Actions{});
  EXPECT_EQ(repeater.release(kRight, 0), std::nullopt);
}

// Repeated presses of a held key return nothing, and poll gives exactly what a repeater that never
// saw them gives. With polls every 30 ms from 400, that is eleven repeats, due from 500 to 1000.
TEST(HeldKeyRepeater, ThePlatformsOwnRepeatsAreDroppedAndChangeNoSchedule) {
  HeldKeyRepeater repeater(timing(500, 50)), undisturbed(timing(500, 50));
  repeater.press(kRight, 0, 0);
  undisturbed.press(kRight, 0, 0);
  std::size_t repeats = 0;
  // The window system repeats the key itself, at its own pace.
  for (std::int64_t now = 400; now <= 1000; now += 30) {
    EXPECT_EQ(repeater.press(kRight, 0, now), std::nullopt) << now;
    const Actions heard = repeater.poll(now);
    EXPECT_EQ(heard, undisturbed.poll(now)) << now;
    repeats += heard.size();
  }
  EXPECT_EQ(repeats, 11u);  // every 50 ms from 500 to 1000
}

// First polled at 3000, the key has been due (3000 − 500) / 50 + 1 = 51 times but gets only
// kMostRepeatsPerPoll repeats. The rest are dropped, and the schedule goes on, so the next repeat
// comes at 3050 and not at 3049.
TEST(HeldKeyRepeater, AfterAStallOnlyAFewRepeatsComeAndTheRateGoesOn) {
  HeldKeyRepeater repeater(timing(500, 50));
  repeater.press(kRight, 0, 0);
  EXPECT_EQ(repeater.poll(3000).size(), static_cast<std::size_t>(HeldKeyRepeater::kMostRepeatsPerPoll));
  EXPECT_EQ(repeater.poll(3049), Actions{});
  EXPECT_EQ(repeater.poll(3050), Actions{down(kRight)});
}

// With repeats off, poll never adds downs however long the key is held.
TEST(HeldKeyRepeater, WithAutoRepeatTurnedOffAHeldKeyIsOneKeyDownAndOneKeyUp) {
  RepeatTiming off;
  off.repeats = false;
  HeldKeyRepeater repeater(off);
  EXPECT_EQ(repeater.press(kRight, 0, 0), down(kRight));
  EXPECT_EQ(repeater.poll(5000), Actions{});
  EXPECT_EQ(repeater.release(kRight, 0), up(kRight));
}

// Each case gives desktop delay and interval in milliseconds and the timing expected. A negative
// or 600000 ms delay falls back to the default delay. An interval of 0, below 0 or 50000 ms falls
// back to the default interval. A 0 ms delay and a 1 ms interval are kept.
TEST(RepeatTiming, TakesTheDesktopsSettingsAndKeepsTheDefaultForImpossibleOnes) {
  struct Case {
    long delayMs, intervalMs;
    std::int64_t wantDelayMs, wantIntervalUs;
  };
  const std::int64_t d = RepeatTiming::kDefaultDelayMs, i = RepeatTiming::kDefaultIntervalUs;
  for (const Case& c : {Case{660, 40, 660, 40'000}, Case{0, 1, 0, 1'000}, Case{250, 0, 250, i}, Case{-5, 33, d, 33'000},
                        Case{600'000, -1, d, i}, Case{300, 50'000, 300, i}}) {
    const RepeatTiming t = RepeatTiming::fromDesktop(true, c.delayMs, c.intervalMs);
    EXPECT_EQ(t.delayMs, c.wantDelayMs) << c.delayMs;
    EXPECT_EQ(t.intervalUs, c.wantIntervalUs) << c.intervalMs;
    EXPECT_TRUE(t.repeats);
  }
  EXPECT_FALSE(RepeatTiming::fromDesktop(false, 660, 40).repeats);
  // Given no usable interval at all, the repeater still repeats at the default rate.
  HeldKeyRepeater repeater(RepeatTiming{.delayMs = 0, .intervalUs = 0});
  repeater.press(kRight, 0, 0);
  EXPECT_EQ(repeater.poll(1000).size(), static_cast<std::size_t>(HeldKeyRepeater::kMostRepeatsPerPoll));
  EXPECT_EQ(repeater.timing().intervalUs, i);
}

}  // namespace
}  // namespace vantorra::shell
