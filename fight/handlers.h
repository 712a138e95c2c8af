#pragma once

#include "fight/fight.h"

// The fight screen's own handlers: its Load and the always-running meters.
namespace vantorra::fight {

void installLoad(Fight& fight);
void installMeters(Fight& fight);

}  // namespace vantorra::fight
