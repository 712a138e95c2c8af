#pragma once

#include <cstdint>

#include "fight/side.h"

namespace vantorra::moves {

// A move that counts its own ticks ends with the fighter standing, its timer
// stopped and its counter back at 0.
void endCountedMove(const fight::Side& side, stage::Timer& timer, std::int16_t& counter);

}  // namespace vantorra::moves
