/*
 * Checks, before Qt starts, whether the X display answers, but only when Qt will use X; when
 * another platform is named, the answer is yes without any check. On failure it writes one line
 * that says whether DISPLAY is unset or could not be reached, and names the headless runner.
 */
#include "shell/platform/display.h"

#include <cstdlib>
#include <string_view>

#include "shell/platform/window_system.h"

namespace vantorra::shell {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both read as empty.
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Qt opens the X display named by DISPLAY unless told to use another platform.
bool usesX11() {
  const std::string_view platform = environment("QT_QPA_PLATFORM");
  // Both unset and empty mean Qt's default, and this code counts that as X.
  return platform.empty() || platform.starts_with("xcb");
}

}  // namespace

bool displayReachable(std::ostream& err) {
  if (!usesX11() || window_system::displayOpens()) return true;
  const std::string_view display = environment("DISPLAY");
  err << "vantorra: no display to open the window on ("
      << (display.empty() ? std::string("DISPLAY is not set") : "cannot connect to DISPLAY " + std::string(display))
      << "); to play without a window, run scripts with the headless runner: vantorra-sim SCRIPT\n";
  return false;
}

}  // namespace vantorra::shell
