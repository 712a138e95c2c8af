#include "moves/moves.h"

// Each side's tornado follows its fighter and flickers between the two
// tornado pictures from the moment the fight screen loads, shown or not, so
// a super spin finds it already in place. Only the spin shows and hides it.
namespace vantorra::moves {
namespace {

constexpr int kTornadoOffset = 850;  // the tornado's Left lies this far left of its fighter's

void installFollower(fight::Fight& fight, const fight::Side& side) {
  stage::Timer& timer = side.timer(catalogue::Move::Tornado);
  stage::Image& tornado = side.playerObject<stage::Image>("Tornado#");
  stage::Image& first = fight.image("LeftTornado");
  stage::Image& second = fight.image("RightTornado");
  timer.onTick = [&side, &tornado, &first, &second] {
    tornado.setLeft(side.left() - kTornadoOffset);
    tornado.showPictureOf(tornado.shows(first) ? second : first);
  };
}

}  // namespace

void installTornadoFollowers(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) installFollower(fight, *side);
}

}  // namespace vantorra::moves
