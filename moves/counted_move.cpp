/*
 * Stands the fighter, stops the timer and zeroes the counter; each float dash's stop calls this.
 */
#include "moves/counted_move.h"

namespace vantorra::moves {

void endCountedMove(const fight::Side& side, stage::Timer& timer, std::int16_t& counter) {
  side.show(side.stand);
  timer.setEnabled(false);
  counter = 0;
}

}  // namespace vantorra::moves
