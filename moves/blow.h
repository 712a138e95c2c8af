#pragma once

#include "fight/side.h"

namespace vantorra::moves {

// Every strike of either side asks the same one-sided question: does Player
// 2's left edge lie less than `reach` twips right of Player 1's? With Player 1
// on the right it always holds.
bool withinReach(const fight::Side& striker, int reach);

// A clean hit shows the defender's hurt pose, then starts its reaction, takes
// the damage and gives the defender its award.
void landCleanBlow(const fight::Side& defender, stage::Timer& reaction, int damage, int award);

// A blow that can be blocked: against the block pose it takes less and
// changes no pose and no timer.
struct Blow {
  int blockedDamage, blockedAward;
  int cleanDamage, cleanAward;
};
void landBlow(const fight::Side& defender, stage::Timer& reaction, const Blow& blow);

}  // namespace vantorra::moves
