#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "stage/color.h"
#include "stage/object.h"
#include "stage/picture.h"

namespace vantorra::stage {

// A picture holder. With Stretch the picture is scaled into the box whatever
// its proportions; without, the box is exactly the picture's size.
class Image : public Object {
 public:
  static constexpr Kind kKind = Kind::Image;
  Image(Screen& screen, std::string name, Bounds bounds, bool visible, bool stretch, const Picture* picture);

  const Picture* picture() const { return picture_; }
  void setPicture(const Picture* picture);
  // Assigns another image's picture: both then refer to the same object.
  void showPictureOf(const Image& source) { setPicture(source.picture()); }
  // Identity, never content.
  bool shows(const Image& poseImage) const { return picture_ == poseImage.picture_; }
  bool stretch() const { return stretch_; }

 private:
  bool stretch_;
  const Picture* picture_;
};

struct ShapeStyle {
  Color fillColor = colors::kWhite;
  Color borderColor = colors::kBlack;
  int borderWidthPx = 1;
  bool bordered = true;  // BorderStyle 0 draws no border
};

// A filled rectangle anchored at its Left: a smaller Width moves its right edge.
class Shape : public Object {
 public:
  static constexpr Kind kKind = Kind::Shape;
  Shape(Screen& screen, std::string name, Bounds bounds, ShapeStyle style);
  const ShapeStyle& style() const { return style_; }

 private:
  ShapeStyle style_;
};

class Line : public Object {
 public:
  static constexpr Kind kKind = Kind::Line;
  Line(Screen& screen, std::string name, int x1, int y1, int x2, int y2, Color color, int widthPx);
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  int x2() const { return x2_; }
  int y2() const { return y2_; }
  Color color() const { return color_; }
  int widthPx() const { return widthPx_; }

 private:
  int x1_, y1_, x2_, y2_;
  Color color_;
  int widthPx_;
};

struct Font {
  std::string face;  // empty: the desktop's default sans-serif
  double points = 8.0;
  bool bold = false;
};

struct LabelStyle {
  Font font;
  bool centred = false;
  bool opaque = false;  // BackStyle: transparent draws only the text
  Color backColor = colors::kWhite;
  bool bordered = false;  // a thin black border
  Color textColor = colors::kBlack;
};

class Label : public Object {
 public:
  static constexpr Kind kKind = Kind::Label;
  Label(Screen& screen, std::string name, Bounds bounds, bool visible, std::string caption, LabelStyle style);
  const std::string& caption() const { return caption_; }
  // Copies the text into the caption's own storage: no allocation for a short one.
  void setCaption(std::string_view caption);
  const LabelStyle& style() const { return style_; }

 private:
  std::string caption_;
  LabelStyle style_;
};

class CommandButton : public Object {
 public:
  static constexpr Kind kKind = Kind::CommandButton;
  CommandButton(Screen& screen, std::string name, Bounds bounds, std::string caption);
  const std::string& caption() const { return caption_; }
  void setCaption(std::string_view caption);

  std::function<void()> onClick;

 private:
  std::string caption_;
};

// Shift state as the key events carry it; the game logic ignores it.
enum ShiftMask : int { kNoShift = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// The key receiver. It keeps no text of its own: the window shows what is typed.
class TextBox : public Object {
 public:
  static constexpr Kind kKind = Kind::TextBox;
  TextBox(Screen& screen, std::string name, Bounds bounds);

  std::function<void(int keyCode, int shift)> onKeyDown;
  std::function<void(int keyCode, int shift)> onKeyUp;
};

}  // namespace vantorra::stage
