/*
 * Turns on XKB detectable auto-repeat and gives true only when the call succeeds and the server
 * reports it supported.
 */
#include "shell/xkb_detectable_repeat.h"

#include <X11/XKBlib.h>

namespace vantorra::shell {

bool setDetectableAutoRepeat(_XDisplay* display) {
  // supported stays False unless the server sets it.
  Bool supported = False;
  return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

}  // namespace vantorra::shell
