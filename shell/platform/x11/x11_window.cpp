#include "shell/platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace vantorra::shell {
namespace {

// The Motif window-manager hints: which fields count, then the functions and
// decorations allowed (the input mode and status are unused).
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFunctionClose = 1L << 5;
constexpr long kDecorationBorder = 1L << 1;
constexpr long kDecorationTitle = 1L << 3;
constexpr long kDecorationMenu = 1L << 4;

// The window of the running window manager, which bears its name.
Window windowManagerWindow(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool windowManagerIs(Display* display, const char* name) {
  const Window manager = windowManagerWindow(display);
  if (manager == None) return false;
  const Atom wmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  bool same = false;
  if (XGetWindowProperty(display, manager, wmName, 0, 64, False, utf8, &type, &format, &count, &left, &data) ==
          Success &&
      type == utf8 && format == 8) {
    same = count == std::strlen(name) && std::memcmp(data, name, count) == 0;
  }
  if (data != nullptr) XFree(data);
  return same;
}

}  // namespace

void askForFixedWindow(_XDisplay* display, unsigned long window) {
  long hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionClose,
                   kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
  // Openbox honours the hints but for the minimise and maximise buttons, which
  // it leaves off toolbars alone; under it the windows say they are toolbars.
  if (windowManagerIs(display, "Openbox")) {
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom toolbar = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False);
    XChangeProperty(display, window, windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&toolbar), 1);
  }
  XFlush(display);
}

bool x11DisplayOpens() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace vantorra::shell
