/*
 * Decides before a window is made whether Qt will have an X display to draw on, and if not, tells
 * the player how to play without a window. Only an X11 platform is checked: with X11 support built
 * in, a connection is opened and closed; otherwise a non-empty DISPLAY counts as reachable.
 */
#include "shell/display.h"

#include <cstdlib>
#include <string_view>

#ifdef VANTORRA_WITH_X11
#include <X11/Xlib.h>
#endif

namespace vantorra::shell {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable becomes an empty view, so callers treat unset and empty alike.
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Qt opens the X display named by DISPLAY unless told to use another platform.
bool usesX11() {
  const std::string_view platform = environment("QT_QPA_PLATFORM");
  return platform.empty() || platform.starts_with("xcb");
}

bool x11DisplayOpens() {
#ifdef VANTORRA_WITH_X11
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
#else
  return !environment("DISPLAY").empty();
#endif
}

}  // namespace

bool displayReachable(std::ostream& err) {
  if (!usesX11() || x11DisplayOpens()) return true;
  const std::string_view display = environment("DISPLAY");
  err << "vantorra: no display to open the window on ("
      << (display.empty() ? std::string("DISPLAY is not set") : "cannot connect to DISPLAY " + std::string(display))
      << "); to play without a window, run scripts with the headless runner: vantorra-sim SCRIPT\n";
  return false;
}

}  // namespace vantorra::shell
