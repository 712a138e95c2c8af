#pragma once

#include <QRect>

#include "stage/object.h"

namespace vantorra::shell {

// Twips to device pixels: 15 twips a pixel at scale 1, times the screen's
// device pixel ratio. Each edge is rounded on its own, so objects that meet in
// twips meet in pixels.
class PixelGrid {
 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit PixelGrid(double devicePixelRatio = 1.0) : ratio_(devicePixelRatio) {}

  double ratio() const { return ratio_; }
  int px(int twips) const;
  // A length given in pixels at scale 1 (border widths, font sizes).
  int scaled(double pixels) const;
  QRect rect(const stage::Bounds& bounds) const;
  QRect rect(int left, int top, int width, int height) const { return rect(stage::Bounds{left, top, width, height}); }

 private:
  double ratio_;
};

}  // namespace vantorra::shell
