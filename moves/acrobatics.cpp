#include <iterator>

#include "moves/blow.h"
#include "moves/counted_move.h"
#include "moves/moves.h"
#include "moves/pose_sets.h"
#include "moves/pose_steps.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

// The flip, the spin kick and the multi kick; every value holds for both sides.
struct AcrobaticRow {
  Move move;
  int reach;          // twips
  int attackerAward;  // flip: at its first pose; spin kick: at every step; multi kick: none
  Blow blow;          // the multi kick's blows cannot be blocked
};

enum Acrobatic { Flip, SpinKick, MultiKick, kAcrobaticCount };

constexpr AcrobaticRow kAcrobatics[] = {
    // move            reach award  blocked   clean
    {Move::Flip, 800, 150, {50, 150, 300, 900}},
    {Move::SpinKick, 800, 10, {25, 75, 100, 300}},
    {Move::MultiKick, 1000, 0, {0, 0, 100, 300}},
};
static_assert(std::size(kAcrobatics) == kAcrobaticCount && kAcrobatics[Flip].move == Move::Flip &&
              kAcrobatics[SpinKick].move == Move::SpinKick && kAcrobatics[MultiKick].move == Move::MultiKick);
static_assert(catalogue::coversFamily(kAcrobatics, catalogue::Family::Acrobatic));

// The spin kick and the multi kick close in on the opponent as they strike.
constexpr int kSpinKickSteps = 18;  // a spin kick's length; five of its steps strike

// A backflip kick: it springs back a step, then knocks down an opponent within
// reach who is not already falling.
void installFlip(const fight::Side& side) {
  const AcrobaticRow& row = kAcrobatics[Flip];
  const fight::Side& opponent = *side.opponent;
  stage::Timer* opponentFall = &opponent.timer(Move::Fall);
  auto spring = [&side, &opponent, opponentFall] {
    side.stepBack();
    if (withinReach(side, row.reach) && !opponentFall->enabled()) landBlow(opponent, *opponentFall, row.blow);
  };
  PoseSteps{&side,
            &side.timer(row.move),
            {{&side.stand, [&side] { side.award(row.attackerAward); }},
             {&side.pose("Flip1"), spring},
             {&side.pose("Flip2"), nullptr},
             {&side.pose("Flip3"), nullptr},
             {&side.pose("Flip4"), nullptr},
             {&side.pose("Flip5"), nullptr}},
            &side.stand}
      .install();
}

// A spin of 18 steps through the shared pictures, closing in on the
// opponent and striking each time it leaves the first picture. Whatever
// stops it, the fighter ends up standing and the counter at 0.
void installSpinKick(const fight::Side& side) {
  const AcrobaticRow& row = kAcrobatics[SpinKick];
  const fight::Side& opponent = *side.opponent;
  stage::Timer& timer = side.timer(row.move);
  const PoseSet passesOver = posesOf(opponent, kLowPoses);
  stage::Timer* opponentHurt = &opponent.timer(Move::Hurt);

  auto step = [&side] { side.closeIn(); };
  auto strike = [&side, &opponent, passesOver, opponentHurt] {
    if (withinReach(side, row.reach) && !showsAny(opponent, passesOver)) landBlow(opponent, *opponentHurt, row.blow);
    side.closeIn();
  };
  auto end = [&side, &timer] { endCountedMove(side, timer, side.spinKick); };
  auto turn = [&side](std::size_t i) { return &side.screen.get<stage::Image>(side.spinKickTurn[i]); };
  const PoseSteps spin{.side = &side,
                       .timer = &timer,
                       .steps = {{turn(0), strike}, {turn(1), step}, {turn(2), step}, {turn(3), step}},
                       .end = nullptr,
                       .interrupted = end,
                       .loops = true};

  // Every tick counts a step and awards energy, even the one that finds the spin interrupted.
  timer.onTick = [&side, spin, end] {
    if (side.spinKick >= kSpinKickSteps) {
      end();
      return;
    }
    side.spinKick = fight::add16(side.spinKick, 1);
    side.award(row.attackerAward);
    spin.tick();
  };
}

// Four unblockable kicks after a landed kick-throw, the last a knock-down;
// then the fighter floats back, also when something cuts the flurry short.
void installMultiKick(const fight::Side& side) {
  const AcrobaticRow& row = kAcrobatics[MultiKick];
  const fight::Side& opponent = *side.opponent;
  stage::Timer& timer = side.timer(row.move);
  stage::Timer& floatBackward = side.timer(Move::FloatBackward);
  stage::Image& float1 = side.pose("Float1");

  auto kick = [&side, &opponent](stage::Timer& reaction) {
    return [&side, &opponent, &reaction] {
      if (!withinReach(side, row.reach)) return;
      landCleanBlow(opponent, reaction, row.blow.cleanDamage, row.blow.cleanAward);
      side.closeIn();
    };
  };
  auto blow = kick(opponent.timer(Move::Hurt));
  PoseSteps{.side = &side,
            .timer = &timer,
            .steps = {{&side.pose("KickThrow2"), blow},
                      {&side.pose("MultiKick1"), blow},
                      {&side.pose("MultiKick2"), blow},
                      {&side.pose("MultiKick3"), kick(opponent.timer(Move::Fall))},
                      {&side.pose("MultiKick4"), nullptr},
                      {&float1, [&floatBackward] { floatBackward.setEnabled(true); }}},
            .end = nullptr,
            .interrupted =
                [&side, &floatBackward, &float1] {
                  side.show(float1);
                  floatBackward.setEnabled(true);
                }}
      .install();
}

}  // namespace

void installAcrobatics(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    installFlip(*side);
    installSpinKick(*side);
    installMultiKick(*side);
  }
}

}  // namespace vantorra::moves
