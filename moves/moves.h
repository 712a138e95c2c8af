#pragma once

#include "fight/fight.h"

// The move timers' tick handlers, one family per file.
namespace vantorra::moves {

void installBasicStrikes(fight::Fight& fight);
void installReactions(fight::Fight& fight);
void installGrabThrows(fight::Fight& fight);
void installFloatDashes(fight::Fight& fight);
void installSuperMoves(fight::Fight& fight);
void installTornadoFollowers(fight::Fight& fight);
void installProjectiles(fight::Fight& fight);
void installShock(fight::Fight& fight);
void installAcrobatics(fight::Fight& fight);

}  // namespace vantorra::moves
