#pragma once

#include <optional>
#include <string_view>

#include "catalogue/moves.h"
#include "fight/side.h"

namespace vantorra::control {

// A move of the catalogue bound to one side's objects: starting it shows its
// first pose (where it has one), launches the side's ball for the thrown ball,
// then enables the move's timer.
class MoveStarter {
 public:
  MoveStarter() = default;
  // `firstPose` replaces the catalogue's first pose, by the side's naming.
  MoveStarter(const fight::Side& side, catalogue::Move move, std::string_view firstPose = {});
  // Empty where a row starts no move.
  MoveStarter(const fight::Side& side, std::optional<catalogue::Move> move);

  bool exists() const { return timer_ != nullptr; }
  void start() const;

 private:
  const fight::Side* side_ = nullptr;
  stage::Timer* timer_ = nullptr;
  stage::Image* pose_ = nullptr;
  bool throwsBall_ = false;
};

}  // namespace vantorra::control
