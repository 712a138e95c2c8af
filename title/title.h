#pragma once

#include "stage/stage.h"

namespace vantorra::title {

// The screen between rounds: FIGHT, the instructions toggle, Exit and the
// explosion animation.
void install(stage::Stage& stage);

}  // namespace vantorra::title
