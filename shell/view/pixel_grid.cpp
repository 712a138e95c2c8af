/*
 * Rounds twips to device pixels before the zoom multiplies them, e.g. 100 twips at ratio 1.5 and
 * zoom 2 give 20.
 */
#include "shell/view/pixel_grid.h"

#include <cmath>

namespace vantorra::shell {

int PixelGrid::px(int twips) const { return zoom_ * static_cast<int>(std::lround(twips * ratio_ / kTwipsPerPixel)); }

int PixelGrid::scaled(double pixels) const { return zoom_ * static_cast<int>(std::lround(pixels * ratio_)); }

QRect PixelGrid::rect(const stage::Bounds& b) const {
  const int left = px(b.left);
  const int top = px(b.top);
  // Right and bottom edges are rounded on their own, not as a width.
  return QRect(left, top, px(b.left + b.width) - left, px(b.top + b.height) - top);
}

}  // namespace vantorra::shell
