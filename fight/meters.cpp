#include <charconv>

#include "fight/handlers.h"

namespace vantorra::fight {

void installMeters(Fight& fight) {
  // The green and blue bars copy the state; energy above full shows for one
  // tick as a longer bar, then is brought back to full.
  fight.timer("HealthUpdateTimer").onTick = [&fight] {
    for (Side* side : fight.sides()) {
      if (side->health >= 0) side->healthBar.setWidth(side->health);
    }
    for (Side* side : fight.sides()) side->energyBar.setWidth(side->energy);
    for (Side* side : fight.sides()) {
      if (side->energy > kFull) side->energy = kFull;
    }
  };

  // The red bar drains 10 twips a tick towards the green one and stops at the
  // first multiple of 10 at or below the health; once the health is gone it stays.
  fight.timer("FatalityUpdateTimer").onTick = [&fight] {
    for (Side* side : fight.sides()) {
      if (side->health < side->fatality && side->health > 0) {
        side->fatality = add16(side->fatality, -10);
        side->fatalityBar.setWidth(side->fatality);
      }
    }
  };

  // One clock second lasts 1.4 s; at 0 the clock stops and the judge ends the round.
  stage::Label& clockLabel = fight.label("TimeLimitLabel");
  fight.timer("TimeLimitTimer").onTick = [&state = fight.state, &clockLabel] {
    if (state.TimeLimit > 0) {
      state.TimeLimit = add16(state.TimeLimit, -1);
      char digits[8];
      const auto written = std::to_chars(std::begin(digits), std::end(digits), state.TimeLimit);
      clockLabel.setCaption(std::string_view(digits, written.ptr - digits));
    }
  };

  fight.timer("RefreshForm").onTick = [&fight] { fight.stage.refresh(fight.screen); };
}

}  // namespace vantorra::fight
