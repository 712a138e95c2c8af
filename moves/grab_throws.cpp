#include "moves/blow.h"
#include "moves/moves.h"
#include "moves/pose_steps.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

// The grab and the two throws; every value holds for both sides.
// None of them can be blocked: a blocking opponent is taken like any other.
struct GrappleRow {
  Move move;
  std::string_view frame1, frame2;
  int reach;                     // the gap must be narrower for the move to land
  bool sparesFallingOrSlashing;  // misses a falling opponent and one winding up a super slash
  Reaction reaction;             // the opponent's reaction a landing starts
  int damage;                    // health a landing takes from the opponent
  int opponentAward, attackerAward;
  Move followUp;  // the fighter's own move a landing starts
};

// clang-format off
constexpr GrappleRow kGrapples[] = {
  // move           frames                      reach spares reaction        damage awards     follow-up
  {Move::Grab,      "Grab1",      "Grab2",      700,  false, Reaction::Hurt, 0,     0,    0,   Move::SuperCombo},
  {Move::Throw,     "Throw1",     "Throw2",     700,  true,  Reaction::Fall, 360,   1080, 175, Move::FloatBackward},
  {Move::KickThrow, "KickThrow1", "KickThrow2", 700,  true,  Reaction::Hurt, 0,     0,    0,   Move::MultiKick},
};
// clang-format on
static_assert(catalogue::coversFamily(kGrapples, catalogue::Family::Grapple));

struct GrappleMove {
  const GrappleRow* row;
  const fight::Side* side;
  stage::Timer* reaction;
  stage::Timer* followUp;
  stage::Timer* opponentFall;
  stage::Image* opponentSlashWindUp;
  stage::Image* explosion;  // the one over the opponent
  stage::Timer* boom;
  stage::Image* float1;

  bool takesHold() const {
    if (!withinReach(*side, row->reach)) return false;
    if (!row->sparesFallingOrSlashing) return true;
    return !opponentFall->enabled() && !side->opponent->shows(*opponentSlashWindUp);
  }

  void firstFrame() const {
    if (row->move != Move::Grab) return;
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
      case Move::Grab:
        // The grab steps in whatever the gap, and its super combo deals the damage.
        side->stepForward();
        followUp->setEnabled(true);
        break;
      case Move::KickThrow:
        // The multi kick deals the damage, from no nearer than the nearest gap.
        followUp->setEnabled(true);
        side->closeIn();
        break;
      case Move::Throw:
        // The thrower floats away from the opponent, unless its back is at the edge already.
        if (side->insideBackEdge()) {
          side->show(*float1);
          followUp->setEnabled(true);
        }
        break;
      default: break;  // no other move is a grapple
    }
    side->award(row->attackerAward);
  }

  // Whether the move ends or is interrupted: the grab gives the screen its
  // colour back, a throw leaves the explosion half a second to fade.
  void end() const {
    if (row->move == Move::Grab) side->screen.setBackColor(stage::colors::kWhite);
    if (row->move == Move::Throw) boom->setEnabled(true);
  }
};

void installGrapple(const fight::Side& side, const GrappleRow& row) {
  stage::Timer& timer = side.timer(row.move);
  const fight::Side& opponent = *side.opponent;
  const GrappleMove move{&row,
                         &side,
                         &reactionTimer(opponent, row.reaction),
                         &side.timer(row.followUp),
                         &opponent.timer(Move::Fall),
                         &opponent.pose("SuperSlash1"),
                         row.move == Move::Throw ? &opponent.pose("Explode") : nullptr,
                         &side.screen.get<stage::Timer>("InvisibleBoom"),
                         &side.pose("Float1")};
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
// whichever throw showed them, one interval after the throw ends.
void installExplosion(fight::Fight& fight) {
  stage::Timer& boom = fight.timer("InvisibleBoom");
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
