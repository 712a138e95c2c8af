#pragma once

#include <QPainter>

#include "shell/view/picture_cache.h"
#include "shell/view/pixel_grid.h"
#include "stage/screen.h"

namespace vantorra::shell {

// Paints what a screen draws itself: the background colour, then its visible
// pictures, rectangles, line and labels from the bottom of the stacking order
// up. Push buttons and the text box are widgets of their own, above all that.
class ScreenPainter {
 public:
  // The painter works in device pixels; grid maps twips onto them.
  void paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid);

  // The size of the screen's client area in device pixels.
  static QSize deviceSize(const stage::Screen& screen, const PixelGrid& grid);

 private:
  void paintImage(QPainter& painter, const stage::Image& image, const PixelGrid& grid);

  PictureCache pictures_;
};

// The colour of a 0x00BBGGRR value.
QColor toQColor(stage::Color color);

// A label's font: face, size in points (at 96 dots an inch, the layouts'
// 15 twips a pixel) and weight; no face means the desktop's sans-serif.
QFont labelFont(const stage::Font& font, const PixelGrid& grid);

}  // namespace vantorra::shell
