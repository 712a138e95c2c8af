#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantorra::soundgen {

// Every sound is mono, 16-bit, at this rate: the rate the game plays them at.
inline constexpr int kSampleRate = 32000;

using Samples = std::vector<std::int16_t>;

// A sound effect of the fight, made from sine sweeps and noise. Every one
// starts and ends at silence, so starting or ending it never clicks.
struct Recipe {
  std::string_view name;  // the file is NAME.wav
  Samples (*make)();
};

// Every effect the game plays, one per name it asks for.
const std::vector<Recipe>& recipes();

}  // namespace vantorra::soundgen
