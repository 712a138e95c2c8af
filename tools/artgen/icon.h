#pragma once

#include <QImage>
#include <QString>

namespace vantorra::artgen {

// The application icon's square sizes in pixels, as desktops look them up.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The application icon at one size: a fighter's head and a fist punching
// towards the viewer's right on the title screen's yellow, with transparent corners.
QImage drawIcon(int size);

// The file of one icon size: "vantorra-48.png".
QString iconFileName(int size);

}  // namespace vantorra::artgen
