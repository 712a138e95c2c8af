#include "shell/input/input_state.h"

namespace vantorra::shell {

InputState::InputState(RepeatTiming timing) : repeater_(timing) {}

void InputState::press(int keyCode, int shift, std::int64_t nowMs) {
  if (const auto down = repeater_.press(keyCode, shift, nowMs)) queue_.push_back(*down);
}

void InputState::release(int keyCode, int shift) {
  if (const auto up = repeater_.release(keyCode, shift)) queue_.push_back(*up);
}

void InputState::releaseAll() {
  for (const KeyAction& up : repeater_.releaseAll()) queue_.push_back(up);
}

void InputState::poll(std::int64_t nowMs) {
  // Polled even while holding, so that a key's schedule goes on and its
  // missed repeats are dropped rather than saved up for later.
  for (const KeyAction& repeat : repeater_.poll(nowMs)) {
    if (!holding_) queue_.push_back(repeat);
  }
}

std::vector<KeyAction> InputState::take() {
  if (holding_) return {};
  std::vector<KeyAction> out(queue_.begin(), queue_.end());
  queue_.clear();
  return out;
}

}  // namespace vantorra::shell
