#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/input/key_action.h"

namespace vantorra::shell {

// How a held key repeats: a wait before the first repeat, then a steady rate.
struct RepeatTiming {
  static constexpr std::int64_t kDefaultDelayMs = 500;
  static constexpr std::int64_t kDefaultIntervalUs = 1'000'000 / 30;  // 30 a second

  std::int64_t delayMs = kDefaultDelayMs;
  std::int64_t intervalUs = kDefaultIntervalUs;
  bool repeats = true;  // false: the desktop has auto-repeat turned off

  // The desktop's settings; a value no keyboard could have keeps its default.
  static RepeatTiming fromDesktop(bool repeats, long delayMs, long intervalMs);
};

// Makes every key that is down repeat on its own, each on its own schedule:
// a keyboard repeats only the key pressed last, so one player's press would
// stall the other's walk. It is fed presses and releases from any source (the
// keyboard, a game controller) with a monotonic time in milliseconds, and
// polled for the repeats that fell due. A press of a key already down (the
// platform's own repeat) is dropped; a release gives exactly one key-up.
class HeldKeyRepeater {
 public:
  // A late poll sends at most this many repeats of one key and drops the rest.
  static constexpr int kMostRepeatsPerPoll = 4;

  explicit HeldKeyRepeater(RepeatTiming timing = {});

  // The key-down of a new press, or nothing for a key already down.
  std::optional<KeyAction> press(int keyCode, int shift, std::int64_t nowMs);
  // The one key-up of a key that is down, or nothing.
  std::optional<KeyAction> release(int keyCode, int shift);
  // The repeats due by nowMs, oldest first.
  std::vector<KeyAction> poll(std::int64_t nowMs);
  // Every key still down goes up, in the order they went down (the source lost the keyboard).
  std::vector<KeyAction> releaseAll();

  bool isDown(int keyCode) const;
  const RepeatTiming& timing() const { return timing_; }

 private:
  struct HeldKey {
    int keyCode;
    int shift;
    std::int64_t pressedMs;
    std::int64_t repeatsSent = 0;
  };
  std::int64_t nextRepeatMs(const HeldKey& key) const;
  std::int64_t repeatsDueBy(const HeldKey& key, std::int64_t nowMs) const;

  RepeatTiming timing_;
  std::vector<HeldKey> held_;  // in the order they went down
};

}  // namespace vantorra::shell
