/*
 * Lands blows on a defender. A Hurt reaction starts its Hurt timer and any other reaction starts
 * its Fall timer, while a blocked blow changes only health and award.
 */
#include "moves/blow.h"

namespace vantorra::moves {

stage::Timer& reactionTimer(const fight::Side& defender, Reaction reaction) {
  return defender.timer(reaction == Reaction::Hurt ? catalogue::Move::Hurt : catalogue::Move::Fall);
}

void landCleanBlow(const fight::Side& defender, stage::Timer& reaction, int damage, int award) {
  defender.show(defender.hurt);
  reaction.setEnabled(true);
  defender.health = fight::add16(defender.health, -damage);
  defender.award(award);
}

void landBlow(const fight::Side& defender, stage::Timer& reaction, const Blow& blow) {
  // Tested before landCleanBlow, so a blocking defender keeps its pose and timers.
  if (defender.shows(defender.block)) {
    defender.health = fight::add16(defender.health, -blow.blockedDamage);
    defender.award(blow.blockedAward);
    return;
  }
  landCleanBlow(defender, reaction, blow.cleanDamage, blow.cleanAward);
}

}  // namespace vantorra::moves
