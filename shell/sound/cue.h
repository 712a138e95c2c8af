#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vantorra::shell {

// What the fight sounds for: each cue has one effect, :/sounds/NAME.wav.
enum class Cue { Hit, Block, KnockDown, Special, Super, Flight, Explosion, Tick, KnockOut, TimeUp };

inline constexpr std::array<std::string_view, 10> kCueNames{
    "hit", "block", "knock-down", "special", "super", "flight", "explosion", "tick", "knock-out", "time-up"};
static_assert(kCueNames.size() == static_cast<std::size_t>(Cue::TimeUp) + 1);

constexpr std::string_view nameOf(Cue cue) { return kCueNames[static_cast<std::size_t>(cue)]; }

}  // namespace vantorra::shell
