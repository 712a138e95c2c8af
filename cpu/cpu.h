#pragma once

#include "fight/fight.h"

namespace vantorra::cpu {

// The two buttons that hand a fighter to its CPU controller and back. The
// caption names what the next click switches the fighter to.
void installButtons(fight::Fight& fight);

}  // namespace vantorra::cpu
