#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "shell/input/held_key_repeater.h"
#include "shell/input/key_action.h"

namespace vantorra::shell {

// What the game is to hear of the keys, from every source at once (the
// keyboard, the game controllers): every held key repeats on its own, and
// while the game cannot listen (a result waits to be acknowledged) presses
// and releases are kept, in the order they came, while repeats falling due
// meanwhile are dropped. The game takes what is due when it can listen.
//
//   listening --hold()--> holding --resume()--> listening
//   press, release: queued in both states
//   repeat:         queued while listening, dropped while holding
//   take():         the queue while listening, nothing while holding
class InputState {
 public:
  explicit InputState(RepeatTiming timing = {});

  // A key went down or up at a source; nowMs: a monotonic clock in milliseconds.
  // A press of a key already down (the platform's own repeat) adds nothing.
  void press(int keyCode, int shift, std::int64_t nowMs);
  void release(int keyCode, int shift);
  // Every key still down goes up (the source lost the keyboard).
  void releaseAll();
  // The repeats due by nowMs.
  void poll(std::int64_t nowMs);

  void hold() { holding_ = true; }
  void resume() { holding_ = false; }
  bool holding() const { return holding_; }

  // What the game hears now, oldest first; nothing while holding.
  std::vector<KeyAction> take();
  bool waiting() const { return !queue_.empty(); }
  bool isDown(int keyCode) const { return repeater_.isDown(keyCode); }
  const RepeatTiming& timing() const { return repeater_.timing(); }

 private:
  HeldKeyRepeater repeater_;
  std::deque<KeyAction> queue_;
  bool holding_ = false;
};

}  // namespace vantorra::shell
