#pragma once

#include <cstdint>
#include <string_view>

#include "fight/side.h"

namespace vantorra::moves {

// Every move family's table states the intervals of its timers; a screen
// whose timer ticks at another pace was laid out wrongly and is refused.
stage::Timer& checkInterval(stage::Timer& timer, int intervalMs);

// The side's timer by the side's naming, its interval checked against the table.
inline stage::Timer& moveTimer(const fight::Side& side, std::string_view name, int intervalMs) {
  return checkInterval(side.timer(name), intervalMs);
}

// A move that counts its own ticks ends with the fighter standing, its timer
// stopped and its counter back at 0.
void endCountedMove(const fight::Side& side, stage::Timer& timer, std::int16_t& counter);

}  // namespace vantorra::moves
