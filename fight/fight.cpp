#include "fight/fight.h"

#include <string>

namespace vantorra::fight {

Fight::Fight(stage::Stage& stage_)
    : stage(stage_),
      screen(stage_.fight()),
      left(describeSide(1, screen, state)),
      right(describeSide(2, screen, state)) {
  left.opponent = &right;
  right.opponent = &left;
  // The fight state lives beside the screen's objects, so every snapshot carries it too.
  stage.keepInSnapshots<FightState>(state,
                                    [](const FightState& a, const FightState& b) { return firstDifference(a, b); });
  stage.keepInSnapshots<Verdict>(verdict, [](const Verdict& a, const Verdict& b) { return firstDifference(a, b); });
}

std::string firstDifference(const Verdict& a, const Verdict& b) {
  if (a.waiting == b.waiting) return "";
  return "waiting result: " + std::to_string(a.waiting) + " / " + std::to_string(b.waiting);
}

}  // namespace vantorra::fight
