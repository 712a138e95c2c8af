#include "moves/counted_move.h"
#include "moves/moves.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

enum class Dash { Forward, Backward };

// The two float dashes, the same for both sides.
struct DashRow {
  Move move;
  Dash dash;
};
constexpr DashRow kDashes[] = {
    {Move::FloatForward, Dash::Forward},
    {Move::FloatBackward, Dash::Backward},
};
static_assert(catalogue::coversFamily(kDashes, catalogue::Family::FloatDash));

constexpr std::int16_t kMostSteps = 21;  // a dash moves at most 21 steps
// A dash forward moves while there is room ahead (the gap wider than the
// nearest gap of 600) and ends once the gap is narrower than 700: two
// thresholds, so it stops at 600 from any gap on the grid.
constexpr int kForwardEndGap = 700;

// A dash does not fit the move-timer pattern: it counts its steps in the
// side's float counter, alternates two poses, and a dash that finds a foreign
// pose stands its fighter up rather than leaving the pose.
struct FloatDash {
  Dash dash;
  const fight::Side* side;
  stage::Timer* timer;
  stage::Image* float1;
  stage::Image* float2;

  // The bound is tested before each step, so the last step may carry the
  // fighter past it by less than a step.
  void move() const {
    if (dash == Dash::Backward) {
      side->stepBack();
    } else {
      side->closeIn();
    }
  }

  bool arrived() const { return dash == Dash::Backward ? !side->insideBackEdge() : side->gapAhead() < kForwardEndGap; }

  void stop() const { endCountedMove(*side, *timer, side->floatSteps); }

  void tick() const {
    if (side->floatSteps >= kMostSteps) {
      stop();
      return;
    }
    side->floatSteps = fight::add16(side->floatSteps, 1);
    if (side->shows(*float1)) {
      side->show(*float2);
      move();
    } else if (side->shows(*float2)) {
      side->show(*float1);
      move();
    } else {
      stop();
    }
    if (arrived()) stop();
  }
};

void installDash(const fight::Side& side, const DashRow& row) {
  stage::Timer& timer = side.timer(row.move);
  const FloatDash dash{row.dash, &side, &timer, &side.pose("Float1"), &side.pose("Float2")};
  timer.onTick = [dash] { dash.tick(); };
}

}  // namespace

void installFloatDashes(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    for (const DashRow& row : kDashes) installDash(*side, row);
  }
}

}  // namespace vantorra::moves
