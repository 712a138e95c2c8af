#pragma once

#include <QPainter>
#include <QRegion>
#include <string>
#include <unordered_map>

#include "shell/view/picture_cache.h"
#include "shell/view/pixel_grid.h"
#include "shell/view/screen_looks.h"
#include "stage/controls.h"
#include "stage/screen.h"

namespace vantorra::shell {

// Where a label's text is drawn, with which font and flags, and the device
// pixels the label may touch.
struct LabelLayout {
  QFont font;
  int flags = 0;
  QRect textBox;
  QRect reach;
};

// Paints what a screen draws itself: the background colour, then its visible
// pictures, rectangles, line and labels from the bottom of the stacking order
// up. Push buttons and the text box are widgets of their own, above all that.
class ScreenPainter {
 public:
  // The painter works in device pixels; grid maps twips onto them.
  void paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid);
  // Paints only the objects that reach into the area (device pixels); the
  // painter is expected to be clipped to it.
  void paint(QPainter& painter, const stage::Screen& screen, const PixelGrid& grid, const QRegion& area);

  // The device pixels painting the object may touch: none while it is hidden,
  // nor for push buttons, the text box and timers.
  QRect reach(const stage::Object& object, const PixelGrid& grid);
  // What decides the object's pixels now, and where they are.
  ObjectLook look(const stage::Object& object, const PixelGrid& grid);

  // The size of the screen's client area in device pixels.
  static QSize deviceSize(const stage::Screen& screen, const PixelGrid& grid);

 private:
  void paintImage(QPainter& painter, const stage::Image& image, const PixelGrid& grid);

  const LabelLayout& layOut(const stage::Label& label, const PixelGrid& grid);

  struct KeptLayout {
    double ratio = 0;  // what it was laid out for
    stage::Bounds bounds;
    std::string caption;
    LabelLayout layout;
  };

  PictureCache pictures_;
  std::unordered_map<const stage::Label*, KeptLayout> labelLayouts_;
};

// The colour of a 0x00BBGGRR value.
QColor toQColor(stage::Color color);

// A label's font: face, size in points (at 96 dots an inch, the layouts'
// 15 twips a pixel) and weight; no face means the desktop's sans-serif.
QFont labelFont(const stage::Font& font, const PixelGrid& grid);

}  // namespace vantorra::shell
