/*
 * Resolves pose names to a side's images once at install, then answers on ticks whether the side
 * shows any of them. An empty set never matches.
 */
#include "moves/pose_sets.h"

#include <algorithm>

namespace vantorra::moves {

PoseSet posesOf(const fight::Side& side, std::span<const std::string_view> names) {
  PoseSet poses;
  for (std::string_view name : names) poses.push_back(&side.pose(name));
  return poses;
}

bool showsAny(const fight::Side& side, const PoseSet& poses) {
  return std::any_of(poses.begin(), poses.end(), [&side](const stage::Image* pose) { return side.shows(*pose); });
}

}  // namespace vantorra::moves
