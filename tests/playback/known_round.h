#pragma once

#include <string_view>

namespace vantorra::playback {

// A whole round as the window records it, in window frames: Player 1 walks
// up to Player 2 in fourteen steps, punches twice, throws the super slash
// from its full energy bar (forward, down, back, Insert); Player 2 stands;
// the clock runs out.
inline constexpr std::string_view kKnownRound = R"(key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 39
frames 10
key 45
frames 40
key 45
frames 40
key 39
frames 2
key 40
frames 2
key 37
frames 2
key 45
frames 300
frames 8100
)";

}  // namespace vantorra::playback
