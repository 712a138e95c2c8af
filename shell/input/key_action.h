#pragma once

namespace vantorra::shell {

// One key event for the game: a key-down (a press or a repeat) or a key-up.
struct KeyAction {
  bool down;  // false: the key went up
  int keyCode;
  int shift;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

}  // namespace vantorra::shell
