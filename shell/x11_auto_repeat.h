#pragma once

#include "shell/held_key_repeater.h"

namespace vantorra::shell {

// Asks the X server to report a held key as repeated presses and one release,
// instead of release/press pairs. True when the server agreed; false on any
// other window system or when the shell was built without X11.
bool reportRepeatsAsPresses();

// The desktop's auto-repeat delay and rate, where the window system tells
// them (X11); elsewhere 500 ms and 30 a second.
RepeatTiming desktopRepeatTiming();

}  // namespace vantorra::shell
