#pragma once

#include <QRect>
#include <QRegion>
#include <string>
#include <vector>

#include "stage/picture.h"

namespace vantorra::shell {

// How one object of a screen was last asked to look: what decides its pixels,
// and the device pixels painting it may touch.
struct ObjectLook {
  bool visible = false;
  QRect reach;  // empty while hidden: a hidden object touches nothing
  const stage::Picture* picture = nullptr;
  std::string caption;

  bool operator==(const ObjectLook&) const = default;
};

// The device pixels to paint again when the screen's objects (listed in one
// order, the same for both) went from one look to the other: where each
// object that looks different was and where it is now. Everything else
// stays as it was painted.
QRegion changedArea(const std::vector<ObjectLook>& before, const std::vector<ObjectLook>& after);

// The logical pixels of a window that hold the device pixels of the rectangle
// at the given device pixel ratio: at a fraction, the pixels partly covered too.
QRect logicalCover(const QRect& device, double ratio);
// The device pixels that the logical rectangle covers, partly covered ones included.
QRect deviceCover(const QRect& logical, double ratio);

}  // namespace vantorra::shell
