#include "shell/window_hints.h"

#ifdef VANTORRA_WITH_X11
#include <QGuiApplication>

#include "shell/x11_window.h"
#endif

namespace vantorra::shell {

void keepInPlace([[maybe_unused]] QWidget& window) {
#ifdef VANTORRA_WITH_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  askForFixedWindow(x11->display(), window.winId());  // winId() makes the native window if there is none yet
#endif
}

}  // namespace vantorra::shell
