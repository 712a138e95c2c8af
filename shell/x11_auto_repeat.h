#pragma once

namespace vantorra::shell {

// Asks the X server to report a held key as repeated presses and one release,
// instead of release/press pairs. True when the server agreed; false on any
// other window system or when the shell was built without X11.
bool reportRepeatsAsPresses();

}  // namespace vantorra::shell
