#pragma once

#include <array>

#include "fight/fight_state.h"
#include "fight/side.h"
#include "stage/stage.h"

namespace vantorra::fight {

// The fight screen's logic context: the stage, the fight state and both sides.
class Fight {
 public:
  explicit Fight(stage::Stage& stage);
  Fight(const Fight&) = delete;
  Fight& operator=(const Fight&) = delete;

  stage::Stage& stage;
  stage::Screen& screen;
  FightState state;
  Side left;   // Player 1
  Side right;  // Player 2

  std::array<Side*, 2> sides() { return {&left, &right}; }

  stage::Image& image(std::string_view name) const { return screen.get<stage::Image>(name); }
  stage::Timer& timer(std::string_view name) const { return screen.get<stage::Timer>(name); }
  stage::Shape& shape(std::string_view name) const { return screen.get<stage::Shape>(name); }
  stage::Label& label(std::string_view name) const { return screen.get<stage::Label>(name); }
};

}  // namespace vantorra::fight
