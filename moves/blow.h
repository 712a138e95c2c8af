#pragma once

#include "fight/side.h"

namespace vantorra::moves {

// Every strike and hold of either side asks the same one-sided question: does
// Player 2's Left lie less than `reach` twips right of Player 1's? gapAhead
// is that one number for both sides, so it serves the striker whichever side
// it is on; with Player 1 crossed over to the right the gap is negative and
// every strike reaches.
inline bool withinReach(const fight::Side& striker, int reach) { return striker.gapAhead() < reach; }

// Which of the defender's reaction timers a blow starts.
enum class Reaction { Hurt, Fall };
stage::Timer& reactionTimer(const fight::Side& defender, Reaction reaction);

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
