#include "fight/handlers.h"

namespace vantorra::fight {

// The fight screen's Load: the first round at launch. Later rounds start from
// the round reset instead.
void installLoad(Fight& fight) {
  fight.screen.onLoad = [&fight] {
    FightState& s = fight.state;
    for (Side* side : fight.sides()) {
      side->spinKick = 0;
      side->shock = 0;
      side->floatSteps = 0;
      side->slash = 0;
    }
    fight.image("Tornado1").showPictureOf(fight.image("LeftTornado"));
    fight.image("Tornado2").showPictureOf(fight.image("RightTornado"));
    for (Side* side : fight.sides()) {
      side->superState = 0;
      side->backForward = 0;
      side->forwardFlag = 0;
    }
    for (Side* side : fight.sides()) side->show(side->stand);
    s.TimeLimit = 99;
    for (Side* side : fight.sides()) {
      side->combo = 0;
      side->tornado = 0;
    }
    for (Side* side : fight.sides()) side->fillMeters();
    for (const char* name : {"HealthUpdateTimer", "FatalityUpdateTimer", "TimeLimitTimer"}) {
      fight.timer(name).setEnabled(true);
    }
    for (Side* side : fight.sides()) side->fighter.setLeft(side->startLeft);
  };
}

}  // namespace vantorra::fight
