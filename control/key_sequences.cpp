/*
 * Keeps one side's key-sequence detectors, which live on the Side. Each press sets a detector to
 * its next state and enables the timer that will clear it. installExpiry gives every timer a tick
 * handler that zeroes its detector and stops the timer.
 */
#include "control/key_sequences.h"

namespace vantorra::control {

using catalogue::PlayerTimer;

KeySequences::KeySequences(const fight::Side& side)
    : side_(side),
      backForward1_(side.timer(PlayerTimer::BackForward1)),
      backForward2_(side.timer(PlayerTimer::BackForward2)),
      super1_(side.timer(PlayerTimer::SuperForward)),
      super2_(side.timer(PlayerTimer::SuperDown)),
      super3_(side.timer(PlayerTimer::SuperBack)),
      forward_(side.timer(PlayerTimer::ForwardFlag)) {}

namespace {

// A detector moves on and starts the timer that lets it fall back to 0.
void raise(std::int16_t& detector, std::int16_t state, stage::Timer& expiry) {
  detector = state;
  expiry.setEnabled(true);
}

}  // namespace

void KeySequences::forwardPressed() const {
  raise(side_.forwardFlag, 1, forward_);
  // Forward always restarts the super sequence at 1. It completes back-then-forward only from
  // state 1, making it 2.
  raise(side_.superState, 1, super1_);
  if (side_.backForward == 1) raise(side_.backForward, 2, backForward2_);
}

void KeySequences::backPressed() const {
  // Back advances the super sequence only from 2, that is after forward and down. It then always
  // restarts back-then-forward at 1.
  if (side_.superState == 2) raise(side_.superState, 3, super3_);
  raise(side_.backForward, 1, backForward1_);
}

void KeySequences::duckPressed() const {
  if (side_.superState == 1) raise(side_.superState, 2, super2_);
}

void KeySequences::installExpiry() const {
  auto expire = [](stage::Timer& timer, std::int16_t& detector) {
    timer.onTick = [&timer, &detector] {
      detector = 0;
      timer.setEnabled(false);
    };
  };
  // Timers share detectors: any of the three super timers zeroes the whole super sequence, so
  // whichever ticks first ends it.
  expire(backForward1_, side_.backForward);
  expire(backForward2_, side_.backForward);
  expire(super1_, side_.superState);
  expire(super2_, side_.superState);
  expire(super3_, side_.superState);
  expire(forward_, side_.forwardFlag);
}

}  // namespace vantorra::control
