/*
 * Builds, once, the fight screen's hidden pose-image rows from the catalogue's pose sets, giving
 * each the pixel size its set's shape calls for. sizeOf maps a shape to that size. poseImages
 * walks the sets in catalogue order: a shared set adds its names as they are, and any other set
 * adds them once under each side prefix.
 */
#include <string>

#include "catalogue/poses.h"
#include "catalogue/sides.h"
#include "stage/layouts/layouts.h"

namespace vantorra::stage::layouts {
namespace {

struct PictureSize {
  int widthPx;
  int heightPx;
};

PictureSize sizeOf(catalogue::PoseShape shape) {
  switch (shape) {
    case catalogue::PoseShape::Upright: return {63, 70};
    case catalogue::PoseShape::Lying: return {70, 63};
    case catalogue::PoseShape::Ball: return {40, 12};
    case catalogue::PoseShape::Tornado: return {190, 239};
  }
  // Reached only for a shape value outside the four cases, which then gets an empty size rather
  // than an unset one.
  return {0, 0};
}

}  // namespace

// Each set of the catalogue as Player 1's pictures, then Player 2's; a shared
// set once, by its own names.
const std::vector<PoseImageRow>& poseImages() {
  // The lambda runs on the first call only; every later call returns the same vector.
  static const std::vector<PoseImageRow> rows = [] {
    std::vector<PoseImageRow> all;
    auto add = [&all](std::string name, catalogue::PoseShape shape) {
      const PictureSize size = sizeOf(shape);
      all.push_back({std::move(name), size.widthPx, size.heightPx});
    };
    for (const catalogue::PoseSet& set : catalogue::kPoseSets) {
      if (set.shared) {
        for (const char* pose : set.names) {
          // A null entry in a set's names is skipped, so a set may leave gaps.
          if (pose != nullptr) add(pose, set.shape);
        }
        continue;
      }
      for (std::string_view prefix : catalogue::kSidePrefixes) {
        for (const char* pose : set.names) {
          // The prefix changes more slowly than the name: a set's names all come under the first
          // prefix, then all again under the next.
          if (pose != nullptr) add(std::string(prefix).append(pose), set.shape);
        }
      }
    }
    return all;
  }();
  return rows;
}

}  // namespace vantorra::stage::layouts
