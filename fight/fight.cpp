#include "fight/fight.h"

namespace vantorra::fight {

Fight::Fight(stage::Stage& stage_)
    : stage(stage_),
      screen(stage_.fight()),
      left(describeSide(1, screen, state)),
      right(describeSide(2, screen, state)) {
  left.opponent = &right;
  right.opponent = &left;
  // The fight state lives beside the screen's objects, so every snapshot carries it too.
  stage.keepInSnapshots<FightState>(state, firstDifference);
}

}  // namespace vantorra::fight
