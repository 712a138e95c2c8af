#pragma once

#include <QRect>

#include "stage/object.h"

namespace vantorra::shell {

// Twips to device pixels: 15 twips a pixel at scale 1, times the screen's
// device pixel ratio, times the player's whole-number zoom. Each edge is
// rounded on its own, so objects that meet in twips meet in pixels; the zoom
// multiplies after rounding, so a zoomed screen is the unzoomed one drawn
// larger, every edge on a multiple of the zoom.
class PixelGrid {
 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit PixelGrid(double devicePixelRatio = 1.0, int zoom = 1) : ratio_(devicePixelRatio), zoom_(zoom) {}

  // Device pixels per pixel of the design, zoom included.
  double ratio() const { return ratio_ * zoom_; }
  int zoom() const { return zoom_; }
  int px(int twips) const;
  // A length given in pixels at scale 1 (border widths, font sizes).
  int scaled(double pixels) const;
  QRect rect(const stage::Bounds& bounds) const;
  QRect rect(int left, int top, int width, int height) const { return rect(stage::Bounds{left, top, width, height}); }

 private:
  double ratio_;
  int zoom_;
};

}  // namespace vantorra::shell
