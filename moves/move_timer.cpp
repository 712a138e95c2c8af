/*
 * Refuses move timers whose interval differs from their table by throwing std::logic_error with
 * the timer's name. Also ends self-counting moves by standing, stopping and zeroing.
 */
#include "moves/move_timer.h"

#include <stdexcept>
#include <string>

namespace vantorra::moves {

stage::Timer& checkInterval(stage::Timer& timer, int intervalMs) {
  if (timer.interval() != intervalMs) throw std::logic_error("interval of " + timer.name() + " differs");
  return timer;
}

void endCountedMove(const fight::Side& side, stage::Timer& timer, std::int16_t& counter) {
  side.show(side.stand);
  timer.setEnabled(false);
  counter = 0;
}

}  // namespace vantorra::moves
