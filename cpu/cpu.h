#pragma once

#include "fight/fight.h"

namespace vantorra::cpu {

// The two buttons that hand a fighter to its CPU controller and back. The
// caption names what the next click switches the fighter to.
void installButtons(fight::Fight& fight);

// The ticks of CPU1Timer and CPU2Timer: each 200 ms the controller picks one
// action for its fighter from two random draws, the gap, the pose and the energy.
void installControllers(fight::Fight& fight);

}  // namespace vantorra::cpu
