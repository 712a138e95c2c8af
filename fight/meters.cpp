#include <charconv>

#include "fight/handlers.h"

namespace vantorra::fight {

namespace {

// The green and blue bars copy the state; energy above full shows for one
// tick as a longer bar, then is brought back to full. The sides share
// nothing here, so each is done whole before the other.
void showHealthAndEnergy(const Side& side) {
  if (side.health >= 0) side.healthBar.setWidth(side.health);
  side.energyBar.setWidth(side.energy);
  if (side.energy > kFull) side.energy = kFull;
}

// The red bar drains 10 twips a tick towards the green one and stops at the
// first multiple of 10 at or below the health; once the health is gone it stays.
void drainFatality(const Side& side) {
  if (side.health < side.fatality && side.health > 0) {
    side.fatality = add16(side.fatality, -10);
    side.fatalityBar.setWidth(side.fatality);
  }
}

}  // namespace

// The meters tick every millisecond: each side is named once, not looped over.
void installMeters(Fight& fight) {
  fight.timer("HealthUpdateTimer").onTick = [&fight] {
    showHealthAndEnergy(fight.left);
    showHealthAndEnergy(fight.right);
  };
  fight.timer("FatalityUpdateTimer").onTick = [&fight] {
    drainFatality(fight.left);
    drainFatality(fight.right);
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
