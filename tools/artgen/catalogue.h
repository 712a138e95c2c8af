#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace vantorra::artgen {

// One Image object of either screen: its picture is drawn at this size.
struct PictureSpec {
  std::string name;
  int widthPx;
  int heightPx;
};

// Every Image object of both screens, fight screen first, in layout order;
// the sizes are the layouts' twips divided by 15.
std::vector<PictureSpec> pictureList();

// The picture of one object at `scale` times its size, redrawn, not enlarged.
// Throws std::invalid_argument for a name that has no drawing.
QImage drawPicture(const PictureSpec& spec, int scale);

}  // namespace vantorra::artgen
