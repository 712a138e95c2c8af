/*
 * Installs the Load handler, which clears both sides' counters, states and poses, restarts the
 * clock at 99, fills the meters, starts the meter timers and puts each fighter at its start.
 */
#include "fight/handlers.h"

namespace vantorra::fight {

// The fight screen's Load: the first round at launch. Later rounds start from
// the round reset instead.
void installLoad(Fight& fight) {
  // The objects are found by name once, here, so the Load lambda holds only references and
  // pointers.
  struct Objects {
    stage::Image& tornado1;
    stage::Image& tornado2;
    stage::Image& leftTornado;
    stage::Image& rightTornado;
    stage::Timer* meters[3];
  };
  const Objects o{
      fight.image("Tornado1"),
      fight.image("Tornado2"),
      fight.image("LeftTornado"),
      fight.image("RightTornado"),
      {&fight.timer("HealthUpdateTimer"), &fight.timer("FatalityUpdateTimer"), &fight.timer("TimeLimitTimer")}};
  // The Fight is captured by reference and must outlive the screen that keeps this handler.
  fight.screen.onLoad = [&fight, o] {
    FightState& s = fight.state;
    for (Side* side : fight.sides()) {
      side->spinKick = 0;
      side->shock = 0;
      side->floatSteps = 0;
      side->slash = 0;
    }
    // Each tornado image takes the picture of its side's tornado image.
    o.tornado1.showPictureOf(o.leftTornado);
    o.tornado2.showPictureOf(o.rightTornado);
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
    // The meter timers start only after both sides' meters have been filled.
    for (stage::Timer* meter : o.meters) meter->setEnabled(true);
    for (Side* side : fight.sides()) side->fighter.setLeft(side->startLeft);
  };
}

}  // namespace vantorra::fight
