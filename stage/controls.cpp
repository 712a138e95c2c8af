/*
 * Builds the stage's controls on Object, each passing its Kind and visibility; Shape, Line,
 * CommandButton and TextBox are always made visible. The setters return early when the value is
 * unchanged, so changed() runs only on a real change, and an Image's new picture notifies only
 * while the image is visible.
 */
#include "stage/controls.h"

namespace vantorra::stage {

Image::Image(Screen& screen, std::string name, Bounds bounds, bool visible, bool stretch, const Picture* picture)
    : Object(screen, std::move(name), Kind::Image, bounds, visible), stretch_(stretch), picture_(picture) {}

// Compares pointers, so setting the same Picture again changes nothing even if its content
// differs.
void Image::setPicture(const Picture* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  if (visible()) changed();
}

Shape::Shape(Screen& screen, std::string name, Bounds bounds, ShapeStyle style)
    : Object(screen, std::move(name), Kind::Shape, bounds, true), style_(style) {}

// Bounds come from the end points, so x2 below x1 gives a negative width: a line from (10, 0) to
// (4, 0) gets width -6.
Line::Line(Screen& screen, std::string name, int x1, int y1, int x2, int y2, Color color, int widthPx)
    : Object(screen, std::move(name), Kind::Line, Bounds{x1, y1, x2 - x1, y2 - y1}, true),
      x1_(x1),
      y1_(y1),
      x2_(x2),
      y2_(y2),
      color_(color),
      widthPx_(widthPx) {}

Label::Label(Screen& screen, std::string name, Bounds bounds, bool visible, std::string caption, LabelStyle style)
    : Object(screen, std::move(name), Kind::Label, bounds, visible),
      caption_(std::move(caption)),
      style_(std::move(style)) {}

void Label::setCaption(std::string_view caption) {
  if (caption == caption_) return;
  caption_.assign(caption);
  changed();
}

CommandButton::CommandButton(Screen& screen, std::string name, Bounds bounds, std::string caption)
    : Object(screen, std::move(name), Kind::CommandButton, bounds, true), caption_(std::move(caption)) {}

void CommandButton::setCaption(std::string_view caption) {
  if (caption == caption_) return;
  caption_.assign(caption);
  changed();
}

TextBox::TextBox(Screen& screen, std::string name, Bounds bounds)
    : Object(screen, std::move(name), Kind::TextBox, bounds, true) {}

}  // namespace vantorra::stage
