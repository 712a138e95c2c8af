#pragma once

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/poses.h"
#include "fight/side.h"

namespace vantorra::moves {

// The opponent's poses that a high strike passes over, by the side's naming.
inline constexpr std::string_view kLowPoses[] = {"Duck", "LowCut2", "LowCut1", "LowKick1", "LowKick2"};
static_assert(std::ranges::all_of(kLowPoses, catalogue::isPose));

// Poses looked up once, when a move is installed, and tested on its ticks.
using PoseSet = std::vector<stage::Image*>;

// The side's poses of these names, by the side's naming: "Duck" is LeftDuck or RightDuck.
PoseSet posesOf(const fight::Side& side, std::span<const std::string_view> names);

bool showsAny(const fight::Side& side, const PoseSet& poses);

}  // namespace vantorra::moves
