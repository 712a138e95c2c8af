#pragma once

#include <string_view>

namespace vantorra::moves {

// The opponent's poses that a high strike passes over, by the side's naming.
inline constexpr std::string_view kLowPoses[] = {"Duck", "LowCut2", "LowCut1", "LowKick1", "LowKick2"};

}  // namespace vantorra::moves
