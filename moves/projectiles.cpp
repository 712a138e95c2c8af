#include <array>

#include "moves/blow.h"
#include "moves/moves.h"
#include "moves/pose_sets.h"
#include "stage/color.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

// How each flying object moves and strikes; where it starts and where its
// flight ends differ by side and sit with the sides.
struct FlightRow {
  Move move;                        // its flight: one step and one hit test per tick
  std::string_view frame1, frame2;  // the object's pictures, alternating every tick
  int step;                         // twips towards the opponent per tick
  int windowBehind, windowAhead;    // it strikes while its Left lies this near the defender's Left
  Blow blow;
  bool strikesOnce;  // a thrown ball is spent by its blow; a fireball flies on
};
constexpr FlightRow kFireBallFlight{Move::Projectile,  "FireBall1", "FireBall2", 100, 900, 600,
                                    {30, 60, 76, 152}, false};
constexpr FlightRow kBallFlight{Move::Ball, "Ball1", "Ball2", 100, 400, 600, {50, 150, 125, 375}, true};

// The fireball is cast over three poses a second apart, on a darkened screen.
constexpr Move kCasting = Move::FireBall;
constexpr std::string_view kCastingPoses[] = {"Projectile1", "Projectile2", "Projectile3"};
static_assert(catalogue::coversFamily({kCasting, kFireBallFlight.move, kBallFlight.move},
                                      catalogue::Family::Projectile));

// A thrown ball flies over low, floating and spinning defenders: the low
// poses, the defender's float poses and the spin kick's shared pictures.
constexpr std::string_view kFloatPoses[] = {"Float1", "Float2"};
constexpr std::string_view kSharedPosesBallPassesOver[] = {"SpinKick1", "SpinKick2", "SpinKick3", "SpinKick4"};

// The collision check samples the flying objects ten times a second. The Left
// side's object meets the Right side's when its Left lies this near the other's.
constexpr std::string_view kCollisionTimer = "BallSmashTimer";
constexpr int kMeetBehind = 400;
constexpr int kMeetAhead = 600;

// Whether a position lies in a window around another object's Left: more than
// `behind` twips left of it is too far, `ahead` twips right of it or more too.
bool inWindow(int position, int otherLeft, int behind, int ahead) {
  return position > otherLeft - behind && position < otherLeft + ahead;
}

enum class Flying { Ball, FireBall };
struct CollisionRow {
  Flying left, right;  // the Left side's object meets the Right side's
  bool spendsLeft, spendsRight;
};
// Tested in this order, each on the positions the ones before it left.
constexpr CollisionRow kCollisions[] = {
    {Flying::Ball, Flying::Ball, true, true},
    {Flying::Ball, Flying::FireBall, true, false},
    {Flying::FireBall, Flying::Ball, false, true},
    {Flying::FireBall, Flying::FireBall, true, true},
};

// One side's flying object with the timers that fly it.
struct Flyer {
  const fight::Side* side;
  const FlightRow* row;
  stage::Image* image;
  stage::Timer* flight;
  stage::Timer* casting;  // the fireball's; a thrown ball has none
  int parkedAt;
  stage::Image* frame1;
  stage::Image* frame2;

  int left() const { return image->left(); }
  void stepForward() const { image->setLeft(left() - side->backward * row->step); }
  void animate() const { image->showPictureOf(image->shows(*frame2) ? *frame1 : *frame2); }

  // Every ending of a flight: the object is hidden and parked off the stage,
  // its timers stop and the thrower stands, whatever it showed.
  void park() const {
    if (casting != nullptr) casting->setEnabled(false);
    side->show(side->stand);
    image->setVisible(false);
    flight->setEnabled(false);
    image->setLeft(parkedAt);
  }
};

Flyer makeFlyer(const fight::Side& side, const FlightRow& row, stage::Image& image, int parkedAt,
                stage::Timer* casting) {
  return Flyer{
      &side, &row, &image, &side.timer(row.move), casting, parkedAt, &side.pose(row.frame1), &side.pose(row.frame2)};
}

// One flight tick: a step while short of the far bound, a hit test at the new
// place, the next picture, and the end once the far bound is reached.
struct Flight {
  Flyer flyer;
  const fight::Side* defender;
  stage::Timer* defenderHurt;
  int fliesShortOf;
  int landsAt;
  PoseSet passesOver;       // defender poses the object misses
  stage::Screen* lightens;  // the fireball's end turns the screen white again

  bool strikes() const {
    return inWindow(flyer.left(), defender->left(), flyer.row->windowBehind, flyer.row->windowAhead) &&
           !showsAny(*defender, passesOver);
  }

  void tick() const {
    const fight::Side& side = *flyer.side;
    if (!side.reachedAhead(flyer.left(), fliesShortOf)) {
      flyer.stepForward();
      if (strikes()) {
        landBlow(*defender, *defenderHurt, flyer.row->blow);
        if (flyer.row->strikesOnce) flyer.park();
      }
    }
    flyer.animate();
    if (side.reachedAhead(flyer.left(), landsAt)) {
      flyer.park();
      if (lightens != nullptr) lightens->setBackColor(stage::colors::kWhite);
    }
  }
};

// The casting tick: first match decides. The stand pose is tested every
// tick, so a caster who stands again casts again, spending its energy again.
struct Casting {
  const fight::Side* side;
  stage::Timer* timer;
  std::array<stage::Image*, 3> poses;
  stage::Image* fireBall;
  stage::Timer* flight;

  void tick() const {
    stage::Screen& screen = side->screen;
    if (side->stands()) {
      side->show(*poses[0]);
      screen.setBackColor(stage::colors::kBlack);
      side->energy = 0;
    } else if (side->shows(*poses[0])) {
      side->show(*poses[1]);
    } else if (side->shows(*poses[1])) {
      side->show(*poses[2]);
      fireBall->setLeft(side->left() + side->fireBallLaunch);
      fireBall->setVisible(true);
      flight->setEnabled(true);
      screen.setBackColor(stage::colors::kWhite);
    } else {
      // Casting pose 3 after the launch, or a pose that interrupted the casting.
      timer->setEnabled(false);
      screen.setBackColor(stage::colors::kWhite);
    }
  }
};

struct SideFlyers {
  Flyer ball;
  Flyer fireBall;
  const Flyer& operator[](Flying kind) const { return kind == Flying::Ball ? ball : fireBall; }
};

SideFlyers installFlyersFor(const fight::Side& side) {
  const fight::Side& opponent = *side.opponent;
  stage::Timer& casting = side.timer(kCasting);
  SideFlyers flyers{makeFlyer(side, kBallFlight, side.ball, side.parkedBall, nullptr),
                    makeFlyer(side, kFireBallFlight, side.fireBall, side.parkedFireBall, &casting)};

  stage::Timer& opponentHurt = opponent.timer(Move::Hurt);
  Flight ball{flyers.ball, &opponent, &opponentHurt, side.ballLandsAt, side.ballLandsAt, posesOf(opponent, kLowPoses),
              nullptr};
  for (stage::Image* pose : posesOf(opponent, kFloatPoses)) ball.passesOver.push_back(pose);
  for (std::string_view pose : kSharedPosesBallPassesOver) {
    ball.passesOver.push_back(&side.screen.get<stage::Image>(pose));
  }
  flyers.ball.flight->onTick = [ball] { ball.tick(); };

  // A fireball passes over nothing.
  const Flight fireBall{flyers.fireBall,      &opponent, &opponentHurt, side.fireBallFliesShortOf,
                        side.fireBallLandsAt, {},        &side.screen};
  flyers.fireBall.flight->onTick = [fireBall] { fireBall.tick(); };

  const Casting cast{&side,
                     &casting,
                     {&side.pose(kCastingPoses[0]), &side.pose(kCastingPoses[1]), &side.pose(kCastingPoses[2])},
                     &side.fireBall,
                     flyers.fireBall.flight};
  casting.onTick = [cast] { cast.tick(); };
  return flyers;
}

// A collision changes no health, no energy and not the screen's colour.
void checkCollisions(const SideFlyers& left, const SideFlyers& right) {
  for (const CollisionRow& row : kCollisions) {
    const Flyer& a = left[row.left];
    const Flyer& b = right[row.right];
    if (!inWindow(a.left(), b.left(), kMeetBehind, kMeetAhead)) continue;
    if (row.spendsLeft) a.park();
    if (row.spendsRight) b.park();
  }
}

}  // namespace

void installProjectiles(fight::Fight& fight) {
  const SideFlyers left = installFlyersFor(fight.left);
  const SideFlyers right = installFlyersFor(fight.right);
  stage::Timer& collisions = fight.timer(kCollisionTimer);
  collisions.onTick = [left, right] { checkCollisions(left, right); };
}

}  // namespace vantorra::moves
