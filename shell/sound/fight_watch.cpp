/*
 * Turns two snapshots of the fight into sound cues. FightLook::of reads each side's health, block
 * pose, move timers and explosion image, plus the round clock, the waiting verdict and whether the
 * fight screen shows. FightWatch::step compares that look with the one kept from the previous call
 * or reset, then keeps the new one. between is a pure comparison of two looks and reports each cue
 * at most once per step, however many sides set it off.
 */
#include "shell/sound/fight_watch.h"

#include "control/move_starts.h"

namespace vantorra::shell {
namespace {

using catalogue::Move;

// A move runs only when the row has that move (the optional is set) and its timer is enabled, so
// an empty column in the move keys reads as not running.
bool runs(const fight::Side& side, std::optional<Move> move) { return move && side.timer(*move).enabled(); }

// The keys' sequences start the special moves and throws (the back-forward
// and forward columns of the move keys, the float dashes) ...
bool specialRuns(const fight::Side& side) {
  for (const control::MoveKeyRow& row : control::kMoveKeys) {
    if (runs(side, row.special) || runs(side, row.forward)) return true;
  }
  return runs(side, Move::FloatForward) || runs(side, Move::FloatBackward);
}

// ... and the super moves (forward, down, back).
bool superRuns(const fight::Side& side) {
  for (const control::MoveKeyRow& row : control::kMoveKeys) {
    if (runs(side, row.super)) return true;
  }
  return false;
}

FightLook::Side lookAt(const fight::Side& side) {
  // The image is found by the side's prefix plus "Explode". If nothing has that name, or it is not
  // an Image, the cast gives null and the side is not exploding.
  const auto* explosion = stage::as<const stage::Image>(side.screen.find(std::string(side.prefix) + "Explode"));
  return FightLook::Side{
      .health = side.health,
      .blocking = side.shows(side.block),
      .falling = side.timer(Move::Fall).enabled(),
      .special = specialRuns(side),
      .super = superRuns(side),
      .flying = side.timer(Move::Projectile).enabled() || side.timer(Move::Ball).enabled(),
      .exploding = explosion != nullptr && explosion->visible(),
  };
}

// A step in which something starts: false before, true after.
bool starts(bool before, bool after) { return !before && after; }

// The tick sounds on clock values 10 down to 1, never on 0.
constexpr std::int16_t kLastClockSteps = 10;

}  // namespace

FightLook FightLook::of(game::Game& game) {
  fight::Fight& fight = game.fight();
  FightLook look;
  look.sides = {lookAt(fight.left), lookAt(fight.right)};
  look.clock = fight.state.TimeLimit;
  look.verdict = fight.verdict.waiting;
  look.fightShows = fight.screen.visible();
  return look;
}

std::vector<Cue> FightWatch::step(game::Game& game) {
  const FightLook now = FightLook::of(game);
  std::vector<Cue> cues = between(last_, now);
  last_ = now;
  return cues;
}

std::vector<Cue> FightWatch::between(const FightLook& before, const FightLook& after) {
  std::vector<Cue> cues;
  // add drops duplicates, so both sides taking a hit in one step give a single Hit. Cues keep the
  // order in which they first appear.
  auto add = [&cues](Cue cue) {
    for (Cue heard : cues) {
      if (heard == cue) return;
    }
    cues.push_back(cue);
  };
  // The result sounds only on the step where the verdict goes from 0 to a value. It is added
  // before the visibility check, so it is heard even while the title screen hides the fight.
  if (after.verdict != 0 && before.verdict == 0) {
    const auto result = static_cast<fight::RoundResult>(after.verdict);
    const bool knockOut =
        result == fight::RoundResult::Player1KnockOut || result == fight::RoundResult::Player2KnockOut;
    add(knockOut ? Cue::KnockOut : Cue::TimeUp);
  }
  // Behind the title screen the fight is unseen, and unheard.
  if (!after.fightShows || !before.fightShows) return cues;
  for (std::size_t i = 0; i < after.sides.size(); ++i) {
    const FightLook::Side& was = before.sides[i];
    const FightLook::Side& is = after.sides[i];
    // Any fall in health counts; if the side shows its block pose in the new look, the cue is
    // Block rather than Hit.
    if (is.health < was.health) add(is.blocking ? Cue::Block : Cue::Hit);
    if (starts(was.falling, is.falling)) add(Cue::KnockDown);
    if (starts(was.super, is.super)) add(Cue::Super);
    if (starts(was.special, is.special)) add(Cue::Special);
    if (starts(was.flying, is.flying)) add(Cue::Flight);
    if (starts(was.exploding, is.exploding)) add(Cue::Explosion);
  }
  // The clock must have fallen since the last look: 11 to 10 ticks, but 1 to 0 does not, and a
  // clock that stands still or is set back up stays silent.
  if (after.clock < before.clock && after.clock > 0 && after.clock <= kLastClockSteps) add(Cue::Tick);
  return cues;
}

}  // namespace vantorra::shell
