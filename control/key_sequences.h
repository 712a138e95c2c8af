#pragma once

#include "fight/fight.h"

namespace vantorra::control {

// A player's three short-lived key-sequence detectors: back then forward, the
// super sequence forward, down, back, and the forward flag. Direction keys
// raise them; each falls back to 0 when one of its expiry timers ticks.
class KeySequences {
 public:
  explicit KeySequences(const fight::Side& side);

  // Called before the key's own step or duck, whether or not the fighter stands.
  void forwardPressed() const;
  void backPressed() const;
  void duckPressed() const;

  // Makes each expiry timer zero its detector and stop itself.
  void installExpiry() const;

 private:
  const fight::Side& side_;
  stage::Timer& backForward1_;  // Player#KeyTimer1, started by back
  stage::Timer& backForward2_;  // Player#KeyTimer2, started by forward after back
  stage::Timer& super1_;        // Player#KeyDown1..3: one per step of the super sequence
  stage::Timer& super2_;
  stage::Timer& super3_;
  stage::Timer& forward_;  // Player#ThrowKey1
};

}  // namespace vantorra::control
