#include "stage/object.h"

#include "stage/screen.h"

namespace vantorra::stage {

Object::Object(Screen& screen, std::string name, Kind kind, Bounds bounds, bool visible)
    : screen_(screen), name_(std::move(name)), kind_(kind), bounds_(bounds), visible_(visible) {}

void Object::changed() { screen_.markChanged(); }

void Object::setLeft(int left) {
  if (left == bounds_.left) return;
  bounds_.left = left;
  changed();
}

void Object::setWidth(int width) {
  if (width == bounds_.width) return;
  bounds_.width = width;
  changed();
}

void Object::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed();
}

}  // namespace vantorra::stage
