#include "moves/moves.h"
#include "moves/pose_steps.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

// The numbers of the four reactions; their intervals are the catalogue's.
constexpr int kHurtKnockBack = 100;  // a hurt fighter is pushed back 100 twips
constexpr int kFallKnockBack = 800;  // at each of the first two frames of a fall
constexpr int kPowerAward = 100;     // at each of the two frames of a power-up

void installReactionsFor(const fight::Side& side) {
  auto knockBack = [&side](int twips) { return [&side, twips] { side.moveBack(twips); }; };
  auto power = [&side] { side.award(kPowerAward); };

  // A hurt timer overtaken by another pose waits, ticking, for its hurt pose to come back.
  PoseSteps{&side, &side.timer(Move::Hurt), {{&side.hurt, knockBack(kHurtKnockBack)}}, &side.stand, true}.install();

  PoseSteps{&side,
            &side.timer(Move::Fall),
            {{&side.hurt, knockBack(kFallKnockBack)},
             {&side.pose("Fall1"), knockBack(kFallKnockBack)},
             {&side.pose("Fall2"), nullptr},
             {&side.pose("Fall3"), nullptr}},
            &side.stand}
      .install();

  // A block lasts one interval; a blocked hit leaves its pose and timer alone.
  PoseSteps{&side, &side.timer(Move::Block), {{&side.block, nullptr}}, &side.stand}.install();

  PoseSteps{&side,
            &side.timer(Move::Power),
            {{&side.stand, power}, {&side.pose("Power1"), power}, {&side.pose("Power2"), nullptr}},
            &side.stand}
      .install();
}

}  // namespace

void installReactions(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) installReactionsFor(*side);
}

}  // namespace vantorra::moves
