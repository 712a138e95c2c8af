#include "moves/pose_steps.h"

namespace vantorra::moves {

void PoseSteps::tick() const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!side->shows(*steps[i].from)) continue;
    const bool last = i + 1 == steps.size();
    side->show(last ? *end : *steps[i + 1].from);
    if (steps[i].effect) steps[i].effect();
    if (last) timer->setEnabled(false);
    return;
  }
  if (interrupted) interrupted();
  if (!waitsWhenInterrupted) timer->setEnabled(false);
}

void PoseSteps::install() const {
  timer->onTick = [self = *this] { self.tick(); };
}

}  // namespace vantorra::moves
