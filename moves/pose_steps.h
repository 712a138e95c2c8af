#pragma once

#include <functional>
#include <vector>

#include "fight/side.h"

namespace vantorra::moves {

// One row of a move's animation: the pose a tick must find, and what the tick
// does after showing the next pose.
struct PoseStep {
  stage::Image* from;
  std::function<void()> effect;  // may be empty
};

// The move-timer pattern: each tick finds the fighter's pose among the rows,
// first match deciding, shows the next row's pose (the last row's next pose is
// `end`) and runs the row's effect; after the last row the timer stops. A
// pose the move does not know means it was interrupted: the timer stops and
// the pose stays, unless the move waits for its pose to come back. Some moves
// still tidy up when interrupted (the grab turns the screen white again).
struct PoseSteps {
  const fight::Side* side;
  stage::Timer* timer;
  std::vector<PoseStep> steps;
  stage::Image* end;  // null: the last row leaves the pose as it is
  bool waitsWhenInterrupted = false;
  std::function<void()> interrupted;  // may be empty
  bool loops = false;                 // the last row leads back to the first and the timer runs on

  void tick() const;
  // Makes this the timer's tick handler.
  void install() const;
};

}  // namespace vantorra::moves
