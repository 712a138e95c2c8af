/*
 * Answers the window-system questions for X11 through Qt's own Xlib connection, so that detectable
 * auto-repeat and the window hints apply to the connection that Qt reads events from. When Qt runs
 * on another platform, each answer falls back to its default. displayOpens is asked before the
 * QApplication exists, so it opens a connection of its own.
 */
#include "shell/platform/window_system.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

#include "shell/platform/x11/x11_keyboard.h"
#include "shell/platform/x11/x11_window.h"

namespace vantorra::shell::window_system {
namespace {

// Qt's own connection to the X server, or null on another platform.
_XDisplay* qtDisplay() {
  // platformName and the native interface need the application object, which main creates before
  // calling any of these functions.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->display();
}

}  // namespace

bool displayOpens() { return x11DisplayOpens(); }

bool reportRepeatsAsPresses() {
  _XDisplay* display = qtDisplay();
  return display != nullptr && setDetectableAutoRepeat(display);
}

RepeatTiming desktopRepeatTiming() {
  if (_XDisplay* display = qtDisplay()) {
    if (const auto server = readAutoRepeat(display)) {
      // The server's on/off flag, delay and interval are passed on to fromDesktop; any failure to
      // read them keeps the default timing.
      return RepeatTiming::fromDesktop(server->on, server->delayMs, server->intervalMs);
    }
  }
  return {};
}

void keepInPlace(QWidget& window) {
  if (_XDisplay* display = qtDisplay()) {
    askForFixedWindow(display, window.winId());  // winId() makes the native window if there is none yet
  }
}

std::optional<WId> destroyedWindow(const QByteArray& eventType, void* message) {
  if (eventType != "xcb_generic_event_t") return std::nullopt;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type marks an event sent by another client, so masking it off matches
  // those destroy notices as well.
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return std::nullopt;
  return static_cast<const xcb_destroy_notify_event_t*>(message)->window;
}

}  // namespace vantorra::shell::window_system
