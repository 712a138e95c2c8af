#pragma once

#include <QWidget>

namespace vantorra::shell {

// Asks the window manager to keep a top-level window where and as it is: no
// moving, resizing, minimising or maximising, the close box kept. Nothing
// happens where the window system has no such hints (or without X11).
void keepInPlace(QWidget& window);

}  // namespace vantorra::shell
