#pragma once

#include "control/move_starts.h"
#include "fight/side.h"

namespace vantorra::control {

// A MoveStart bound to one side's objects.
class MoveStarter {
 public:
  MoveStarter() = default;
  MoveStarter(const fight::Side& side, const MoveStart& start);

  bool exists() const { return timer_ != nullptr; }
  void start() const;

 private:
  const fight::Side* side_ = nullptr;
  stage::Timer* timer_ = nullptr;
  stage::Image* pose_ = nullptr;
  bool throwsBall_ = false;
};

}  // namespace vantorra::control
