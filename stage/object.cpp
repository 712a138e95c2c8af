/*
 * Binds each object to its screen for life, and turns a change to the object into a new revision
 * of that screen.
 */
#include "stage/object.h"

#include "stage/screen.h"

namespace vantorra::stage {

Object::Object(Screen& screen, std::string name, Kind kind, Bounds bounds, bool visible)
    : screen_(screen), name_(std::move(name)), kind_(kind), bounds_(bounds), visible_(visible) {}

void Object::changed() { screen_.markChanged(); }

}  // namespace vantorra::stage
