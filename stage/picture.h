#pragma once

#include <string>

namespace vantorra::stage {

// A picture is an object: images share it by reference and are compared by
// identity, never by content. Every picture a layout gives an image is its own
// object, even where two images start with the same drawing.
struct Picture {
  std::string imageName;  // the image it was made for, which names its bitmap
  int widthPx;
  int heightPx;
  int serial = 0;  // its place among its screen's pictures, which a snapshot names it by
};

}  // namespace vantorra::stage
