#include "shell/x11_auto_repeat.h"

#ifdef VANTORRA_WITH_X11
#include <QGuiApplication>

#include "shell/xkb_detectable_repeat.h"
#endif

namespace vantorra::shell {

bool reportRepeatsAsPresses() {
#ifdef VANTORRA_WITH_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return false;
  return setDetectableAutoRepeat(x11->display());
#else
  return false;
#endif
}

}  // namespace vantorra::shell
