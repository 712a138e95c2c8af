/*
 * Runs a move's pose table from its timer. install copies the whole PoseSteps into the handler, so
 * changing the original afterwards has no effect.
 */
#include "moves/pose_steps.h"

namespace vantorra::moves {

void PoseSteps::tick() const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!side->shows(*steps[i].from)) continue;
    const bool last = i + 1 == steps.size();
    stage::Image* next = !last ? steps[i + 1].from : loops ? steps.front().from : end;
    if (next != nullptr) side->show(*next);
    if (steps[i].effect) steps[i].effect();
    if (last && !loops) timer->setEnabled(false);
    return;
  }
  if (interrupted) interrupted();
  // The interrupted tidy-up runs even when the timer keeps waiting.
  if (!waitsWhenInterrupted) timer->setEnabled(false);
}

void PoseSteps::install() const {
  timer->onTick = [self = *this] { self.tick(); };
}

}  // namespace vantorra::moves
