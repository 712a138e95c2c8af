#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "tools/artgen/catalogue.h"

namespace vantorra::artgen {

// File names of a picture: "LeftPunch1.png" and, at double size, "LeftPunch1@2x.png".
QString fileName(const PictureSpec& spec, int scale);

// The PNG bytes of a picture: 24-bit RGB (with alpha when asked, for icons),
// nothing that varies between runs.
QByteArray encodePng(const QImage& image, bool keepAlpha = false);

// The resource file listing every picture file under the prefix /assets.
QByteArray resourceFile(const std::vector<PictureSpec>& pictures);

}  // namespace vantorra::artgen
