/*
 * Gives each side a tick handler per basic strike, built from one table row each. The tick finding
 * the start pose (duck for low strikes, else stand) shows frame 1 and pays the attacker; the tick
 * finding frame 1 shows frame 2 and tests the hit; the tick finding frame 2 restores the start
 * pose and stops the timer.
 */
#include <algorithm>

#include "moves/blow.h"
#include "moves/moves.h"
#include "moves/pose_sets.h"
#include "moves/pose_steps.h"

namespace vantorra::moves {
namespace {

using catalogue::Move;

// The six basic strikes; every value holds for both sides.
struct StrikeRow {
  Move move;
  bool low;  // starts and ends ducked instead of standing
  std::string_view frame1, frame2;
  int reach;  // twips
  // When set, the strike looks up the opponent's low poses at install and misses while any of them
  // is shown.
  bool missesLowOpponent;
  // When set, the strike misses while the opponent's Fall timer is enabled, as the Kick and
  // LowKick rows do.
  bool missesFallingOpponent;
  int attackerAward;  // at frame 1
  // Example: a clean Punch takes 50 health and awards the defender 150; a blocked one takes 7 and
  // awards 25.
  Blow blow;
  Reaction reaction;
};

// clang-format off
constexpr StrikeRow kStrikes[] = {
  // move          low    frames                    reach low    fall   award blocked  clean       reaction
  {Move::Punch,    false, "Punch1",    "Punch2",    800,  true,  false, 25,   {7, 25,  50, 150},  Reaction::Hurt},
  {Move::Kick,     false, "Kick1",     "Kick2",     1000, true,  true,  180,  {60, 180, 300, 900}, Reaction::Fall},
  {Move::Cut,      false, "Cut1",      "Cut2",      1000, false, false, 120,  {40, 120, 200, 600}, Reaction::Hurt},
  {Move::WeakKick, false, "WeakKick1", "WeakKick2", 900,  false, false, 75,   {25, 75, 150, 450},  Reaction::Hurt},
  {Move::LowCut,   true,  "LowCut1",   "LowCut2",   900,  false, false, 60,   {20, 60, 100, 300},  Reaction::Hurt},
  {Move::LowKick,  true,  "LowKick1",  "LowKick2",  900,  false, true,  90,   {30, 90, 150, 450},  Reaction::Fall},
};
// clang-format on
static_assert(catalogue::coversFamily(kStrikes, catalogue::Family::BasicStrike));
static_assert(std::ranges::all_of(kStrikes, [](const StrikeRow& row) {
  return catalogue::isPose(row.frame1) && catalogue::isPose(row.frame2);
}));

struct Strike {
  const StrikeRow* row;
  const fight::Side* side;
  PoseSet passesOver;  // the opponent's low poses, if the strike misses them
  stage::Timer* opponentFall;
  stage::Timer* reaction;

  bool hits() const {
    const fight::Side& opponent = *side->opponent;
    // An empty passesOver, as built for strikes that reach low opponents, never matches.
    if (!withinReach(*side, row->reach) || showsAny(opponent, passesOver)) return false;
    return !(row->missesFallingOpponent && opponentFall->enabled());
  }

  void strike() const {
    if (hits()) landBlow(*side->opponent, *reaction, row->blow);
  }
};

void installStrike(const fight::Side& side, const StrikeRow& row) {
  stage::Timer& timer = side.timer(row.move);
  const fight::Side& opponent = *side.opponent;
  const Strike strike{&row, &side, row.missesLowOpponent ? posesOf(opponent, kLowPoses) : PoseSet{},
                      &opponent.timer(Move::Fall), &reactionTimer(opponent, row.reaction)};
  // The start pose is also the end pose, so a strike that is not interrupted finishes where it
  // began.
  stage::Image& start = row.low ? side.duck : side.stand;
  PoseSteps{&side,
            &timer,
            {{&start, [&side, award = row.attackerAward] { side.award(award); }},
             {&side.pose(row.frame1), [strike] { strike.strike(); }},
             {&side.pose(row.frame2), nullptr}},
            &start}
      .install();
}

}  // namespace

void installBasicStrikes(fight::Fight& fight) {
  for (const fight::Side* side : fight.sides()) {
    for (const StrikeRow& row : kStrikes) installStrike(*side, row);
  }
}

}  // namespace vantorra::moves
