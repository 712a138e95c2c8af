#pragma once

#include "fight/side.h"

namespace vantorra::training {

// Whether a key can start a move for the fighter now: it stands or ducks.
inline bool canAct(const fight::Side& side) { return side.stands() || side.ducks(); }

// A thrown ball or a fireball of the side is in flight.
inline bool hasFlyer(const fight::Side& side) { return side.ball.visible() || side.fireBall.visible(); }

// Held by the opponent's blow: hurt, falling or lying, or in the block pose.
bool inStun(const fight::Side& side);

// The side's move or its flyer may yet reach the opponent.
inline bool threatens(const fight::Side& side) { return hasFlyer(side) || (!canAct(side) && !inStun(side)); }

}  // namespace vantorra::training
