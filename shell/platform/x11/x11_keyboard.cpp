/*
 * Reaches the X server's keyboard through Xlib and XKB: one call asks for detectable auto-repeat
 * for this client, the other reads the repeat delay, the interval and the global on/off switch.
 */
#include "shell/platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>

namespace vantorra::shell {

bool setDetectableAutoRepeat(_XDisplay* display) {
  Bool supported = False;
  // The result is true only when the call succeeds and the server reports that it supports the
  // feature.
  return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

std::optional<ServerAutoRepeat> readAutoRepeat(_XDisplay* display) {
  unsigned delayMs = 0;
  unsigned intervalMs = 0;
  // If the rate cannot be read, no result is returned and the keyboard control is not asked for.
  if (!XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delayMs, &intervalMs)) return std::nullopt;
  XKeyboardState state;
  XGetKeyboardControl(display, &state);
  return ServerAutoRepeat{state.global_auto_repeat == AutoRepeatModeOn, delayMs, intervalMs};
}

}  // namespace vantorra::shell
