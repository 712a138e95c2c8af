#include "moves/blow.h"
#include "moves/move_timer.h"
#include "moves/moves.h"
#include "moves/pose_steps.h"

namespace vantorra::moves {
namespace {

enum class Grapple { Grab, Throw, KickThrow };

// The grab and the two throws; every value holds for both sides' timers.
// None of them can be blocked: a blocking opponent is taken like any other.
struct GrappleRow {
  Grapple move;
  std::string_view timer;
  int intervalMs;
  std::string_view frame1, frame2;
  int reach;                     // the gap must be narrower for the move to land
  bool sparesFallingOrSlashing;  // misses a falling opponent and one winding up a super slash
  Reaction reaction;             // the opponent's reaction a landing starts
  int damage;                    // health a landing takes from the opponent
  int opponentAward, attackerAward;
  std::string_view followUp;  // the fighter's own timer a landing starts
};

constexpr GrappleRow kGrapples[] = {
    // move, timer, interval, frames, reach, spares, reaction, damage, opponent's and attacker's award, follow-up
    {Grapple::Grab, "GrabTimer", 225, "Grab1", "Grab2", 700, false, Reaction::Hurt, 0, 0, 0, "SuperComboTimer"},
    {Grapple::Throw, "ThrowTimer", 250, "Throw1", "Throw2", 700, true, Reaction::Fall, 360, 1080, 175,
     "FloatBackwardTimer"},
    {Grapple::KickThrow, "KickThrowTimer", 252, "KickThrow1", "KickThrow2", 700, true, Reaction::Hurt, 0, 0, 0,
     "MultiKickTimer"},
};

constexpr int kClosingStep = 100;        // a landed grab or kick-throw steps in towards the opponent
constexpr int kKickThrowCloseGap = 600;  // the kick-throw steps in only from a wider gap
constexpr int kBoomIntervalMs = 500;     // the explosion stays this long after a throw ends

struct GrappleMove {
  const GrappleRow* row;
  const fight::Side* side;
  stage::Timer* reaction;
  stage::Timer* followUp;
  stage::Timer* opponentFall;
  stage::Image* opponentSlashWindUp;
  stage::Image* explosion;  // the one over the opponent
  stage::Timer* boom;

  bool takesHold() const {
    if (!withinReach(*side, row->reach)) return false;
    if (!row->sparesFallingOrSlashing) return true;
    return !opponentFall->enabled() && !side->opponent->shows(*opponentSlashWindUp);
  }

  void firstFrame() const {
    if (row->move != Grapple::Grab) return;
    // The grab darkens the whole screen while the fighter reaches out, and takes
    // the energy again even though its starter already did.
    side->screen.setBackColor(stage::colors::kBlack);
    side->energy = 0;
  }

  void land() const {
    if (!takesHold()) return;
    const fight::Side& opponent = *side->opponent;
    if (explosion != nullptr) {
      explosion->setLeft(opponent.left());  // placed before it shows, so it appears over the opponent
      explosion->setVisible(true);
    }
    landCleanBlow(opponent, *reaction, row->damage, row->opponentAward);
    switch (row->move) {
      case Grapple::Grab:
        // The grab steps in whatever the gap, and its super combo deals the damage.
        side->moveForward(kClosingStep);
        followUp->setEnabled(true);
        break;
      case Grapple::KickThrow:
        // The multi kick deals the damage, from no nearer than the closing gap.
        followUp->setEnabled(true);
        side->closeIn(kClosingStep, kKickThrowCloseGap);
        break;
      case Grapple::Throw:
        // The thrower floats away from the opponent, unless its back is at the edge already.
        if (side->insideBackEdge()) {
          side->show(side->pose("Float1"));
          followUp->setEnabled(true);
        }
        break;
    }
    side->award(row->attackerAward);
  }

  // Whether the move ends or is interrupted: the grab gives the screen its
  // colour back, a throw leaves the explosion half a second to fade.
  void end() const {
    if (row->move == Grapple::Grab) side->screen.setBackColor(stage::colors::kWhite);
    if (row->move == Grapple::Throw) boom->setEnabled(true);
  }
};

void installGrapple(const fight::Side& side, const GrappleRow& row) {
  stage::Timer& timer = moveTimer(side, row.timer, row.intervalMs);
  const fight::Side& opponent = *side.opponent;
  const GrappleMove move{&row,
                         &side,
                         &reactionTimer(opponent, row.reaction),
                         &side.timer(row.followUp),
                         &opponent.timer("FallTimer"),
                         &opponent.pose("SuperSlash1"),
                         row.move == Grapple::Throw ? &opponent.pose("Explode") : nullptr,
                         &side.screen.get<stage::Timer>("InvisibleBoom")};
  PoseSteps steps{&side,
                  &timer,
                  {{&side.stand, [move] { move.firstFrame(); }},
                   {&side.pose(row.frame1), [move] { move.land(); }},
                   {&side.pose(row.frame2), [move] { move.end(); }}},
                  &side.stand};
  steps.interrupted = [move] { move.end(); };
  steps.install();
}

// The one explosion timer serves both sides: its tick hides both images,
// whichever throw showed them.
void installExplosion(fight::Fight& fight) {
  stage::Timer& boom = checkInterval(fight.timer("InvisibleBoom"), kBoomIntervalMs);
  boom.onTick = [&left = fight.image("LeftExplode"), &right = fight.image("RightExplode"), &boom] {
    left.setVisible(false);
    right.setVisible(false);
    boom.setEnabled(false);
  };
}

}  // namespace

void installGrabThrows(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    for (const GrappleRow& row : kGrapples) installGrapple(*side, row);
  }
  installExplosion(fight);
}

}  // namespace vantorra::moves
