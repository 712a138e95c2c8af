#include "moves/blow.h"

namespace vantorra::moves {

bool withinReach(const fight::Side& striker, int reach) {
  const fight::Side& player1 = striker.number == 1 ? striker : *striker.opponent;
  const fight::Side& player2 = *player1.opponent;
  return player1.left() > player2.left() - reach;
}

void landCleanBlow(const fight::Side& defender, stage::Timer& reaction, int damage, int award) {
  defender.show(defender.hurt);
  reaction.setEnabled(true);
  defender.health = fight::add16(defender.health, -damage);
  defender.award(award);
}

void landBlow(const fight::Side& defender, stage::Timer& reaction, const Blow& blow) {
  if (defender.shows(defender.block)) {
    defender.health = fight::add16(defender.health, -blow.blockedDamage);
    defender.award(blow.blockedAward);
    return;
  }
  landCleanBlow(defender, reaction, blow.cleanDamage, blow.cleanAward);
}

}  // namespace vantorra::moves
