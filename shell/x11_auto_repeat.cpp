/*
 * Both functions reach the X display only when Qt runs on xcb; on any other platform, or in a
 * build without X11, they give false and a default RepeatTiming.
 */
#include "shell/x11_auto_repeat.h"

#ifdef VANTORRA_WITH_X11
#include <QGuiApplication>

#include "shell/x11_keyboard.h"
#endif

namespace vantorra::shell {
namespace {

#ifdef VANTORRA_WITH_X11
_XDisplay* x11Display() {
  // A build with X11 can still run on another Qt platform, which has no X display to ask.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->display();
}
#endif

}  // namespace

bool reportRepeatsAsPresses() {
#ifdef VANTORRA_WITH_X11
  _XDisplay* display = x11Display();
  return display != nullptr && setDetectableAutoRepeat(display);
#else
  return false;
#endif
}

RepeatTiming desktopRepeatTiming() {
#ifdef VANTORRA_WITH_X11
  if (_XDisplay* display = x11Display()) {
    // readAutoRepeat can give nothing; then the default timing below is used.
    if (const auto server = readAutoRepeat(display)) {
      // The server's on flag, delay and interval go unchanged to RepeatTiming::fromDesktop.
      return RepeatTiming::fromDesktop(server->on, server->delayMs, server->intervalMs);
    }
  }
#endif
  return {};
}

}  // namespace vantorra::shell
