#pragma once

#include "fight/fight.h"

// The fight screen's own handlers: its Load, the always-running meters and
// the round judge.
namespace vantorra::fight {

void installLoad(Fight& fight);
void installMeters(Fight& fight);
void installJudge(Fight& fight);

}  // namespace vantorra::fight
