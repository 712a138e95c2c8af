/*
 * Turns two looks at the fight, taken a step apart, into markers. of() records each side's health
 * and its blocking, falling and super state, the waiting verdict and whether the fight screen
 * shows. step() compares the new look with the last one, pushes the moments that began, and keeps
 * the new look; reset() sets that look without pushing anything.
 */
#include "playback/markers.h"

#include "control/move_starts.h"

namespace vantorra::playback {
namespace {

bool superRuns(const fight::Side& side) {
  // A side runs a super when any move row that has one has that super's timer enabled.
  for (const control::MoveKeyRow& row : control::kMoveKeys) {
    if (row.super && side.timer(*row.super).enabled()) return true;
  }
  return false;
}

int winnerOf(fight::RoundResult result) {
  switch (result) {
    case fight::RoundResult::Player1KnockOut:
    case fight::RoundResult::Player1OnTime: return 1;
    case fight::RoundResult::Player2KnockOut:
    case fight::RoundResult::Player2OnTime: return 2;
    // A draw, and any other value, gives 0.
    case fight::RoundResult::Draw: break;
  }
  return 0;
}

}  // namespace

std::string_view nameOf(Marker::Kind kind) {
  switch (kind) {
    case Marker::Kind::Blow: return "blow";
    case Marker::Kind::KnockDown: return "knock-down";
    case Marker::Kind::Super: return "super";
    case Marker::Kind::Result: return "result";
  }
  return "";
}

MarkerWatch::Look MarkerWatch::of(game::Game& game) {
  fight::Fight& fight = game.fight();
  Look look;
  int i = 0;
  for (fight::Side* side : fight.sides()) {
    look.sides[i++] = SideLook{
        .health = side->health,
        .blocking = side->shows(side->block),
        .falling = side->timer(catalogue::Move::Fall).enabled(),
        .super = superRuns(*side),
    };
  }
  look.verdict = fight.verdict.waiting;
  look.fightShows = fight.screen.visible();
  return look;
}

void MarkerWatch::reset(game::Game& game) { last_ = of(game); }

void MarkerWatch::step(game::Game& game, std::int64_t frame, std::vector<Marker>& into) {
  const Look now = of(game);
  // Only the step where the verdict turns from 0 to nonzero gives a result, so a verdict held over
  // many frames gives one marker.
  if (now.verdict != 0 && last_.verdict == 0) {
    into.push_back({frame, Marker::Kind::Result, winnerOf(static_cast<fight::RoundResult>(now.verdict))});
  }
  // Behind the title screen nothing of the fight is seen, and the round's reset is no blow.
  if (now.fightShows && last_.fightShows) {
    for (int i = 0; i < 2; ++i) {
      const SideLook& was = last_.sides[i];
      const SideLook& is = now.sides[i];
      const int player = i + 1;
      // Side 0 is player 1, so its opponent is 2 and side 1's is 1: health lost by side 0 credits
      // the blow to player 2.
      const int opponent = 2 - i;
      // Health lost while blocking gives no marker.
      if (is.health < was.health && !is.blocking) into.push_back({frame, Marker::Kind::Blow, opponent});
      if (is.falling && !was.falling) into.push_back({frame, Marker::Kind::KnockDown, player});
      if (is.super && !was.super) into.push_back({frame, Marker::Kind::Super, player});
    }
  }
  last_ = now;
}

}  // namespace vantorra::playback
