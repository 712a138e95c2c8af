/*
 * Tracks which keys are down, in press order, and holds back at most one release; each new press
 * or release first settles that one. Example: a release of K at time 100 is held; a press of K at
 * 100 drops it and gives another key-down, while a press of L at 120 sends K's key-up before L's
 * key-down.
 */
#include "shell/input/key_repeat_filter.h"

#include <algorithm>

namespace vantorra::shell {

KeyRepeatFilter::KeyRepeatFilter(bool holdBackReleases, std::int64_t holdMs)
    : holdBackReleases_(holdBackReleases), holdMs_(holdMs) {}

bool KeyRepeatFilter::isDown(int keyCode) const { return std::ranges::find(down_, keyCode) != down_.end(); }

void KeyRepeatFilter::up(int keyCode, int shift, std::vector<KeyAction>& out) {
  const auto it = std::ranges::find(down_, keyCode);
  if (it == down_.end()) return;  // a release of a key that is not down (after a message box, say)
  down_.erase(it);
  out.push_back({false, keyCode, shift});
}

void KeyRepeatFilter::letHeldReleaseThrough(std::vector<KeyAction>& out) {
  if (!held_) return;
  const HeldRelease held = *held_;
  held_.reset();
  up(held.keyCode, held.shift, out);
}

std::vector<KeyAction> KeyRepeatFilter::press(int keyCode, int shift, std::uint64_t timestamp) {
  std::vector<KeyAction> out;
  // Both key and timestamp must match; the same key at another time gives a key-up and then a
  // key-down.
  const bool pairsWithHeld = held_ && held_->keyCode == keyCode && held_->timestamp == timestamp;
  if (pairsWithHeld) {
    held_.reset();  // the held release was the first half of an auto-repeat
  } else {
    letHeldReleaseThrough(out);
  }
  // A key is listed once, so one key-up ends it however many downs were sent.
  if (!isDown(keyCode)) down_.push_back(keyCode);
  out.push_back({true, keyCode, shift});
  return out;
}

std::vector<KeyAction> KeyRepeatFilter::release(int keyCode, int shift, std::uint64_t timestamp, bool markedRepeat,
                                                std::int64_t nowMs) {
  std::vector<KeyAction> out;
  // There is one slot, so an earlier held release is settled before this one.
  letHeldReleaseThrough(out);
  // A release marked as a repeat is always followed by its press.
  if (markedRepeat || !isDown(keyCode)) return out;
  if (holdBackReleases_) {
    held_ = HeldRelease{keyCode, shift, timestamp, nowMs};
  } else {
    up(keyCode, shift, out);
  }
  return out;
}

std::vector<KeyAction> KeyRepeatFilter::expire(std::int64_t nowMs) {
  std::vector<KeyAction> out;
  if (held_ && nowMs - held_->heldSinceMs >= holdMs_) letHeldReleaseThrough(out);
  return out;
}

std::vector<KeyAction> KeyRepeatFilter::releaseAll() {
  std::vector<KeyAction> out;
  letHeldReleaseThrough(out);
  // A copy, since up erases from down_; these ups carry shift 0.
  const std::vector<int> stillDown = down_;
  for (int keyCode : stillDown) up(keyCode, 0, out);
  return out;
}

}  // namespace vantorra::shell
