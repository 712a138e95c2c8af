/*
 * Gives each side a controller that runs on every tick of the side's Computer timer. A controller
 * binds one MoveStarter per row of kControllerRows, plus the three close-range starters, to its
 * side. Each tick draws a choice number and a coin, tries the rows in order, and lets the first
 * row whose condition holds act.
 */
#include <array>
#include <memory>
#include <vector>

#include "control/move_starter.h"
#include "cpu/controller_rows.h"
#include "cpu/cpu.h"
#include "cpu/draws.h"

namespace vantorra::cpu {
namespace {

// One side's controller: the shared rows bound to the side's objects.
class Controller {
 public:
  Controller(stage::Stage& stage, const fight::Side& side)
      : stage_(stage),
        side_(side),
        grab_(side, kCloseRange.withFullEnergy),
        throw_(side, kCloseRange.onThrowCoin),
        kickThrow_(side, kCloseRange.otherwise),
        throwCoin_(kThrowCoin.of(side.number)) {
    for (const ControllerRow& row : kControllerRows) starters_.emplace_back(side, row.move);
  }

  // Draws n, then c, at every tick; the first row whose condition holds acts.
  void tick() const {
    // Both values are drawn on every tick, even when no row acts.
    const int n = choiceNumber(stage_.random());
    const int c = coin(stage_.random());
    for (std::size_t i = 0; i < std::size(kControllerRows); ++i) {
      const ControllerRow& row = kControllerRows[i];
      // Only the condition picks the row. act may still do nothing, and no later row is tried.
      if (!holds(row, n)) continue;
      act(row, starters_[i], c);
      return;
    }
  }

 private:
  bool at(Place place) const {
    switch (place) {
      case Place::Anywhere: return true;
      case Place::RoomAhead: return side_.roomAhead();
      case Place::GapUnder700: return side_.gapAhead() < 700;
      case Place::InsideBackEdge: return side_.insideBackEdge();
      case Place::BallAtHand: return !side_.ball.visible();
    }
    return false;
  }

  bool holds(const ControllerRow& row, int n) const {
    if (!row.n.holds(n)) return false;
    if (row.fullEnergy && side_.energy < fight::kFull) return false;
    if (!at(row.place)) return false;
    const StandTest stands = row.stands.of(side_.number);
    // InAction leaves the stand test to act, so a row is still taken for a busy fighter and the
    // tick ends idle. The other two values require standing here.
    return stands == StandTest::InAction || side_.stands();
  }

  void act(const ControllerRow& row, const control::MoveStarter& starter, int c) const {
    // InAction and InBoth test standing here; placeInAction is checked only after that.
    if (row.stands.of(side_.number) != StandTest::InCondition && !side_.stands()) return;
    if (!at(row.placeInAction)) return;
    switch (row.action) {
      case Action::StepForward: side_.stepForward(); break;
      case Action::StepBack: side_.stepBack(); break;
      case Action::Start:
        starter.start();
        if (row.emptiesEnergy) side_.energy = 0;
        break;
      case Action::GrabOrThrow:
        // Full energy takes the grab and empties the bar. Otherwise the coin decides: Player 1
        // throws on c == 2 and kick-throws on any other value.
        if (side_.energy >= fight::kFull) {
          grab_.start();
          side_.energy = 0;
        } else if (c == throwCoin_) {
          throw_.start();
        } else {
          kickThrow_.start();
        }
        break;
    }
  }

  stage::Stage& stage_;
  const fight::Side& side_;
  std::vector<control::MoveStarter> starters_;  // one per row; empty where the row starts no move
  control::MoveStarter grab_, throw_, kickThrow_;
  int throwCoin_;
};

}  // namespace

void installControllers(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    // Only the Computer timer's handler holds the controller, which keeps it alive while that
    // handler is installed.
    auto controller = std::make_shared<const Controller>(fight.stage, *side);
    side->timer(catalogue::PlayerTimer::Computer).onTick = [controller] { controller->tick(); };
  }
}

}  // namespace vantorra::cpu
