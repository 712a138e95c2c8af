#include "shell/input/key_repeat_filter.h"

#include <gtest/gtest.h>

namespace vantorra::shell {
namespace {

constexpr int kDown = 40;
constexpr int kLeft = 37;

KeyAction down(int code) { return {true, code, 0}; }
KeyAction up(int code) { return {false, code, 0}; }
using Actions = std::vector<KeyAction>;

// Feeds X11's auto-repeat pattern: a press, then release/press pairs sharing
// a timestamp, then the real release. Qt marks none of the pairs here.
Actions heldKey(KeyRepeatFilter& filter, int code, int repeats, bool marked, std::int64_t& nowMs) {
  Actions all;
  auto add = [&all](const Actions& actions) { all.insert(all.end(), actions.begin(), actions.end()); };
  std::uint64_t timestamp = 1000;
  add(filter.press(code, 0, timestamp));
  for (int i = 0; i < repeats; ++i) {
    timestamp += 33;
    nowMs += 33;
    add(filter.expire(nowMs));
    add(filter.release(code, 0, timestamp, marked, nowMs));
    add(filter.press(code, 0, timestamp));
  }
  timestamp += 200;
  nowMs += 200;
  add(filter.release(code, 0, timestamp, false, nowMs));
  nowMs += KeyRepeatFilter::kDefaultHoldMs;
  add(filter.expire(nowMs));
  return all;
}

TEST(KeyRepeatFilter, ReleasePressPairsWithEqualTimestampsAreRepeatsAndOneReleaseEndsThem) {
  for (bool marked : {false, true}) {
    KeyRepeatFilter filter;
    std::int64_t now = 0;
    const Actions got = heldKey(filter, kDown, 5, marked, now);
    EXPECT_EQ(got, (Actions{down(kDown), down(kDown), down(kDown), down(kDown), down(kDown), down(kDown), up(kDown)}))
        << "marked " << marked;
    EXPECT_FALSE(filter.isDown(kDown));
  }
}

TEST(KeyRepeatFilter, ARealReleaseWaitsOnlyUntilTheHoldRunsOut) {
  KeyRepeatFilter filter(true, 30);
  filter.press(kDown, 0, 100);
  EXPECT_EQ(filter.release(kDown, 0, 150, false, 1000), Actions{});
  EXPECT_EQ(filter.expire(1029), Actions{});
  EXPECT_EQ(filter.expire(1030), Actions{up(kDown)});
  EXPECT_EQ(filter.expire(2000), Actions{});
}

TEST(KeyRepeatFilter, AnotherEventLetsAHeldReleaseThroughFirst) {
  KeyRepeatFilter filter;
  filter.press(kDown, 0, 100);
  filter.release(kDown, 0, 150, false, 0);
  // The same key again but later: a real release, then a new press.
  EXPECT_EQ(filter.press(kDown, 0, 180), (Actions{up(kDown), down(kDown)}));
  filter.release(kDown, 0, 200, false, 0);
  // Another key pressed at the same instant does not swallow the release.
  EXPECT_EQ(filter.press(kLeft, 0, 200), (Actions{up(kDown), down(kLeft)}));
}

TEST(KeyRepeatFilter, ReleaseOfAKeyNotDownIsDropped) {
  KeyRepeatFilter filter;
  // Closing the message box with Return leaves such a release.
  EXPECT_EQ(filter.release(13, 0, 100, false, 0), Actions{});
  EXPECT_FALSE(filter.holdsRelease());
  EXPECT_EQ(filter.expire(1000), Actions{});
}

TEST(KeyRepeatFilter, PressesAloneRepeatAndReleaseAtOnceWithoutHoldingBack) {
  // Where the window system reports repeats as presses only.
  KeyRepeatFilter filter(false);
  EXPECT_EQ(filter.press(kDown, 0, 100), Actions{down(kDown)});
  EXPECT_EQ(filter.press(kDown, 0, 133), Actions{down(kDown)});
  EXPECT_EQ(filter.press(kDown, 0, 166), Actions{down(kDown)});
  EXPECT_EQ(filter.release(kDown, 0, 300, false, 0), Actions{up(kDown)});
  EXPECT_EQ(filter.release(kDown, 0, 301, false, 0), Actions{});
}

TEST(KeyRepeatFilter, LosingTheKeyboardReleasesEveryKeyStillDown) {
  KeyRepeatFilter filter;
  filter.press(kDown, 0, 100);
  filter.press(kLeft, 0, 110);
  filter.press(65, 0, 120);
  filter.release(65, 0, 130, false, 0);  // held back when the focus goes
  EXPECT_EQ(filter.releaseAll(), (Actions{up(65), up(kDown), up(kLeft)}));
  EXPECT_EQ(filter.releaseAll(), Actions{});
  EXPECT_FALSE(filter.isDown(kDown));
}

TEST(KeyRepeatFilter, ShiftStateTravelsWithEachAction) {
  KeyRepeatFilter filter(false);
  EXPECT_EQ(filter.press(65, 1, 100), (Actions{{true, 65, 1}}));
  EXPECT_EQ(filter.release(65, 3, 120, false, 0), (Actions{{false, 65, 3}}));
}

}  // namespace
}  // namespace vantorra::shell
