#include "shell/platform/window_system.h"

#include <cstdlib>

// The window system without X11: nothing to ask, every answer the default.
namespace vantorra::shell::window_system {

bool displayOpens() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

bool reportRepeatsAsPresses() { return false; }

RepeatTiming desktopRepeatTiming() { return {}; }

void keepInPlace(QWidget&) {}

std::optional<WId> destroyedWindow(const QByteArray&, void*) { return std::nullopt; }

}  // namespace vantorra::shell::window_system
