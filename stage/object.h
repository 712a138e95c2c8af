#pragma once

#include <string>
#include <type_traits>

namespace vantorra::stage {

class Screen;

enum class Kind { Image, Shape, Line, Label, CommandButton, TextBox, Timer };

// A twip rectangle: Left and Top relative to the screen's client area, y down.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A named object of one screen. Objects are made when their screen is built
// and live as long as it; setters only mark the screen changed when a value
// really changes, so a bar set to the width it already has costs nothing.
//
// An object knows its kind and has no virtual table: the screen deletes each
// as what it was made (see Screen::add), and as<T> checks the kind before a
// cast. A tick's handlers touch objects constantly, and the sanitizers check
// the type of a polymorphic object on every such touch.
class Object {
 public:
  Object(Screen& screen, std::string name, Kind kind, Bounds bounds, bool visible);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Screen& screen() const { return screen_; }

  int left() const { return bounds_.left; }
  int top() const { return bounds_.top; }
  int width() const { return bounds_.width; }
  int height() const { return bounds_.height; }
  const Bounds& bounds() const { return bounds_; }
  bool visible() const { return visible_; }

  // Inline, as the meters set their bars every millisecond, mostly to the
  // widths they already have.
  void setLeft(int left) {
    if (left == bounds_.left) return;
    bounds_.left = left;
    changed();
  }
  void setWidth(int width) {
    if (width == bounds_.width) return;
    bounds_.width = width;
    changed();
  }
  void setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed();
  }

 protected:
  ~Object() = default;
  void changed();

 private:
  Screen& screen_;
  std::string name_;
  Kind kind_;
  Bounds bounds_;
  bool visible_;
};

// The object as a T (Image, Timer, ...; const or not), or null when it is of
// another kind or null itself.
template <class T, class From>
T* as(From* object) {
  using Plain = std::remove_const_t<T>;
  static_assert(std::is_base_of_v<Object, Plain>);
  if constexpr (std::is_same_v<Plain, Object>) {
    return object;
  } else {
    return object != nullptr && object->kind() == Plain::kKind ? static_cast<T*>(object) : nullptr;
  }
}

}  // namespace vantorra::stage
