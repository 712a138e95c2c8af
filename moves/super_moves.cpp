#include <array>

#include "moves/blow.h"
#include "moves/counted_move.h"
#include "moves/moves.h"

// The super moves count their progress in a counter of their own: the slash
// and the combo never look at their own fighter's pose.
namespace vantorra::moves {
namespace {

using catalogue::Move;
static_assert(catalogue::coversFamily({Move::SuperSlash, Move::SuperSpin, Move::SuperCombo},
                                      catalogue::Family::SuperMove));

// The super slash: a wind-up on a black screen, then one heavy blow that
// knocks the opponent down. Its counter is not reset when it starts, so a
// slash that starts from 2 (after a round reset) winds up two ticks less.
struct SlashNumbers {
  std::int16_t strikeAt;  // the counter's value at the striking tick; below it the slash winds up
  int reach;
  Blow blow;
};
constexpr SlashNumbers kSlash{7, 1000, {750, 2250, 2000, 4500}};

void installSlash(const fight::Side& side) {
  stage::Timer& timer = side.timer(Move::SuperSlash);
  stage::Image& windUp = side.pose("SuperSlash1");
  stage::Image& blow = side.pose("SuperSlash2");
  stage::Timer& fall = side.opponent->timer(Move::Fall);
  timer.onTick = [&side, &timer, &windUp, &blow, &fall] {
    if (side.slash < kSlash.strikeAt) {
      side.show(windUp);
      side.slash = fight::add16(side.slash, 1);
      side.screen.setBackColor(stage::colors::kBlack);
    } else if (side.slash == kSlash.strikeAt) {
      side.show(blow);
      side.slash = fight::add16(side.slash, 1);
      side.screen.setBackColor(stage::colors::kWhite);
      if (withinReach(side, kSlash.reach)) landBlow(*side.opponent, fall, kSlash.blow);
    } else {
      side.screen.setBackColor(stage::colors::kWhite);
      endCountedMove(side, timer, side.slash);
    }
  };
}

// The super spin: up to 101 steps through the spin poses inside the tornado,
// each striking; once a turn it also sweeps away the opponent's ball if that
// has come close. Anything that changes the spinner's pose ends it.
struct SpinNumbers {
  std::int16_t lastStep;  // the counter's highest value at which a tick still steps
  int reach;
  int blockedDamage, blockedAward;
  int ballSweepReach;  // how close in front the opponent's ball must be
};
constexpr SpinNumbers kSpin{100, 1600, 5, 15, 1000};

struct Spin {
  const fight::Side* side;
  stage::Timer* timer;
  stage::Image* tornado;
  std::array<stage::Image*, 4> turn;  // the side's order round the shared spin poses
  stage::Image* sweepsBallFrom;
  stage::Image* spin1;
  stage::Timer* opponentHurt;
  stage::Timer* opponentBall;

  // Which of the spin poses the spinner shows, if any.
  int found() const {
    for (std::size_t i = 0; i < turn.size(); ++i) {
      if (side->shows(*turn[i])) return static_cast<int>(i);
    }
    return -1;
  }

  void tick() const {
    const int at = found();
    if (side->tornado > kSpin.lastStep || at < 0) {
      end();
      return;
    }
    const fight::Side& opponent = *side->opponent;
    const fight::SpinDifferences& k = side->spin;
    side->screen.setBackColor(stage::colors::kBlack);
    side->show(*turn[(at + 1) % turn.size()]);
    side->tornado = fight::add16(side->tornado, 1);
    tornado->setVisible(true);
    if (withinReach(*side, kSpin.reach)) {
      const int award = turn[at] == spin1 ? k.cleanAwardOnSpin1 : k.cleanAward;
      landBlow(opponent, *opponentHurt, Blow{kSpin.blockedDamage, kSpin.blockedAward, k.cleanDamage, award});
    }
    if (turn[at] == sweepsBallFrom && ballAhead() < kSpin.ballSweepReach) sweepBall();
  }

  // How far in front of the spinner the opponent's ball lies.
  int ballAhead() const { return side->aheadOf(side->opponent->ball.left()); }

  // Spent as a collision spends it: parked, its thrower standing again.
  void sweepBall() const {
    const fight::Side& opponent = *side->opponent;
    opponent.ball.setVisible(false);
    opponent.ball.setLeft(opponent.parkedBall);
    opponent.show(opponent.stand);
    opponentBall->setEnabled(false);
  }

  void end() const {
    endCountedMove(*side, *timer, side->tornado);
    side->screen.setBackColor(stage::colors::kWhite);
    tornado->setVisible(false);
  }
};

void installSpin(const fight::Side& side) {
  const fight::Side& opponent = *side.opponent;
  auto shared = [&side](std::string_view name) { return &side.screen.get<stage::Image>(name); };
  Spin spin{&side,
            &side.timer(Move::SuperSpin),
            &side.playerObject<stage::Image>("Tornado#"),
            {},
            shared(side.spin.sweepsBallFrom),
            shared("Spin1"),
            &opponent.timer(Move::Hurt),
            &opponent.timer(Move::Ball)};
  for (std::size_t i = 0; i < spin.turn.size(); ++i) spin.turn[i] = shared(side.spin.turn[i]);
  spin.timer->onTick = [spin] { spin.tick(); };
}

// The super combo, opened by a landed grab: 53 strikes in three phases. It
// waits, showing its phase's pose, while the defender is out of reach, and
// follows a defender pushed back by its hurt reactions.
struct ComboPhase {
  std::int16_t until;  // the phase lasts while the counter is below this
  std::string_view pose;
  Reaction reaction;
  int damage, award;
};
constexpr ComboPhase kComboPhases[] = {
    {25, "Grab2", Reaction::Hurt, 19, 38},
    {50, "Stab", Reaction::Hurt, 25, 50},
    {53, "Kick2", Reaction::Fall, 80, 160},
};
constexpr int kComboReach = 1000;

void installCombo(const fight::Side& side) {
  struct Phase {
    const ComboPhase* row;
    stage::Image* pose;
    stage::Timer* reaction;
  };
  std::array<Phase, std::size(kComboPhases)> phases{};
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const ComboPhase& row = kComboPhases[i];
    phases[i] = {&row, &side.pose(row.pose), &reactionTimer(*side.opponent, row.reaction)};
  }
  stage::Timer& timer = side.timer(Move::SuperCombo);
  timer.onTick = [&side, &timer, phases] {
    for (const Phase& phase : phases) {
      if (side.combo >= phase.row->until) continue;
      side.show(*phase.pose);
      if (!withinReach(side, kComboReach)) return;
      side.combo = fight::add16(side.combo, 1);
      landCleanBlow(*side.opponent, *phase.reaction, phase.row->damage, phase.row->award);
      side.closeIn();
      return;
    }
    endCountedMove(side, timer, side.combo);
  };
}

}  // namespace

void installSuperMoves(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    installSlash(*side);
    installSpin(*side);
    installCombo(*side);
  }
}

}  // namespace vantorra::moves
