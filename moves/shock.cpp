#include "moves/blow.h"
#include "moves/counted_move.h"
#include "moves/moves.h"

namespace vantorra::moves {
namespace {

// The shock: the fighter flickers between two poses for about a second and
// strikes on every flicker. Its counter, not its pose, decides when it ends.
constexpr struct {
  std::string_view pose1 = "Shock1", pose2 = "Shock2";
  int lastFrame = 20;     // frames run while the counter is at most this: 21 of them
  int attackerAward = 5;  // on every frame, the one that finds the shock interrupted too
  int reach = 900;
  Blow light{1, 3, 25, 75};
  Blow heavy{10, 30, 50, 150};  // only where the side's shock has heavy frames
} kShock;
static_assert(catalogue::isPose(kShock.pose1) && catalogue::isPose(kShock.pose2));

struct Shock {
  const fight::Side* side;
  stage::Timer* timer;
  stage::Image* pose1;
  stage::Image* pose2;
  stage::Timer* opponentHurt;

  void end() const { endCountedMove(*side, *timer, side->shock); }

  void tick() const {
    if (side->shock > kShock.lastFrame) {
      end();
      return;
    }
    side->shock = fight::add16(side->shock, 1);
    side->award(kShock.attackerAward);
    const Blow* blow = nullptr;
    if (side->shows(*pose1)) {
      side->show(*pose2);
      blow = &kShock.light;
    } else if (side->shows(*pose2)) {
      side->show(*pose1);
      blow = side->shockHasHeavyFrames ? &kShock.heavy : &kShock.light;
    } else {
      // Interrupted: whatever replaced the shock pose, even a hurt pose, gives way to the stand pose.
      end();
      return;
    }
    if (withinReach(*side, kShock.reach)) landBlow(*side->opponent, *opponentHurt, *blow);
  }
};

}  // namespace

void installShock(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    stage::Timer& timer = side->timer(catalogue::Move::Shock);
    const Shock shock{side, &timer, &side->pose(kShock.pose1), &side->pose(kShock.pose2),
                      &side->opponent->timer(catalogue::Move::Hurt)};
    timer.onTick = [shock] { shock.tick(); };
  }
}

}  // namespace vantorra::moves
