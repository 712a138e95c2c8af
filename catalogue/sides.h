#pragma once

#include <string_view>

namespace vantorra::catalogue {

// Player 1 fights on the left, Player 2 on the right: a side's pose images and
// move timers carry its prefix (LeftPunch1, RightPunchTimer).
inline constexpr std::string_view kSidePrefixes[] = {"Left", "Right"};
constexpr std::string_view sidePrefix(int playerNumber) { return kSidePrefixes[playerNumber - 1]; }

}  // namespace vantorra::catalogue
