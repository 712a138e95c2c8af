#pragma once

#include <ostream>

namespace vantorra::shell {

// Whether the window system Qt is about to use can be reached. Where it
// cannot, one line on `err` says so and how to play without a window, so that
// the game ends plainly instead of aborting inside Qt.
bool displayReachable(std::ostream& err);

}  // namespace vantorra::shell
