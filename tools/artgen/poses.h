#pragma once

#include <string_view>

#include "tools/artgen/figure.h"

namespace vantorra::artgen {

// Player 1's poses, facing right, by the name after the side ("Punch2" for
// LeftPunch1/RightPunch2), and the shared poses by their full name ("Spin1").
// Null when there is no such pose.
const Pose* findPose(std::string_view name);

}  // namespace vantorra::artgen
