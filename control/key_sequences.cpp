#include "control/key_sequences.h"

namespace vantorra::control {

KeySequences::KeySequences(const fight::Side& side)
    : side_(side),
      backForward1_(side.playerObject<stage::Timer>("Player#KeyTimer1")),
      backForward2_(side.playerObject<stage::Timer>("Player#KeyTimer2")),
      super1_(side.playerObject<stage::Timer>("Player#KeyDown1")),
      super2_(side.playerObject<stage::Timer>("Player#KeyDown2")),
      super3_(side.playerObject<stage::Timer>("Player#KeyDown3")),
      forward_(side.playerObject<stage::Timer>("Player#ThrowKey1")) {}

void KeySequences::forwardPressed() const {
  side_.forwardFlag = 1;
  forward_.setEnabled(true);
  side_.superState = 1;
  super1_.setEnabled(true);
  if (side_.backForward == 1) {
    side_.backForward = 2;
    backForward2_.setEnabled(true);
  }
}

void KeySequences::backPressed() const {
  if (side_.superState == 2) {
    side_.superState = 3;
    super3_.setEnabled(true);
  }
  side_.backForward = 1;
  backForward1_.setEnabled(true);
}

void KeySequences::duckPressed() const {
  if (side_.superState == 1) {
    side_.superState = 2;
    super2_.setEnabled(true);
  }
}

void KeySequences::installExpiry() const {
  auto expire = [](stage::Timer& timer, std::int16_t& detector) {
    timer.onTick = [&timer, &detector] {
      detector = 0;
      timer.setEnabled(false);
    };
  };
  expire(backForward1_, side_.backForward);
  expire(backForward2_, side_.backForward);
  expire(super1_, side_.superState);
  expire(super2_, side_.superState);
  expire(super3_, side_.superState);
  expire(forward_, side_.forwardFlag);
}

}  // namespace vantorra::control
