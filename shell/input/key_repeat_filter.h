#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/input/key_action.h"

namespace vantorra::shell {

// Turns the window system's key presses and releases into what the game
// expects: a key-down for the press and for every auto-repeat, and exactly
// one key-up when the key is really let go.
//
// Under X11 auto-repeat arrives as release/press pairs that share a timestamp,
// and the toolkit fails to mark a few of them as auto-repeat. So a release not
// marked as a repeat is held back until the next event shows whether a press
// of the same key with the same timestamp follows (a repeat: the release is
// dropped) or not (a real release); with no next event it is let through
// after a short wait. Where the window system reports repeats as presses
// alone, holding back is switched off.
class KeyRepeatFilter {
 public:
  static constexpr std::int64_t kDefaultHoldMs = 30;

  explicit KeyRepeatFilter(bool holdBackReleases = true, std::int64_t holdMs = kDefaultHoldMs);

  // timestamp: the window system's time of the event; nowMs: a monotonic clock.
  // A press of a key already down is a repeat, however it is marked.
  std::vector<KeyAction> press(int keyCode, int shift, std::uint64_t timestamp);
  std::vector<KeyAction> release(int keyCode, int shift, std::uint64_t timestamp, bool markedRepeat,
                                 std::int64_t nowMs);
  // Lets a held release through once no press has followed it in time.
  std::vector<KeyAction> expire(std::int64_t nowMs);
  // The window lost the keyboard: every key still down goes up.
  std::vector<KeyAction> releaseAll();

  bool isDown(int keyCode) const;
  bool holdsRelease() const { return held_.has_value(); }

 private:
  struct HeldRelease {
    int keyCode;
    int shift;
    std::uint64_t timestamp;
    std::int64_t heldSinceMs;
  };
  void letHeldReleaseThrough(std::vector<KeyAction>& out);
  void up(int keyCode, int shift, std::vector<KeyAction>& out);

  bool holdBackReleases_;
  std::int64_t holdMs_;
  std::vector<int> down_;  // in the order they went down
  std::optional<HeldRelease> held_;
};

}  // namespace vantorra::shell
