#pragma once

#include <optional>

// Kept apart from Qt: the X11 headers define macros (KeyPress, None, Bool)
// that clash with Qt's names.
struct _XDisplay;

namespace vantorra::shell {

// Turns on XKB's detectable auto-repeat for this client; true when the server supports it.
bool setDetectableAutoRepeat(_XDisplay* display);

// The keyboard's auto-repeat as the X server keeps it.
struct ServerAutoRepeat {
  bool on;
  unsigned delayMs;
  unsigned intervalMs;
};
std::optional<ServerAutoRepeat> readAutoRepeat(_XDisplay* display);

}  // namespace vantorra::shell
