#include <string>

#include "catalogue/moves.h"
#include "catalogue/player_timers.h"
#include "catalogue/sides.h"
#include "stage/layouts/layouts.h"

namespace vantorra::stage::layouts {
namespace {

// The timers that belong to neither side: the meters, the clock, the judge,
// the repaint, the collisions of flying objects and the explosion's fading.
struct SharedTimerRow {
  std::string_view name;
  int intervalMs;
  bool atLoad;
};
constexpr SharedTimerRow kSharedTimers[] = {
    {"HealthUpdateTimer", 1, true}, {"FatalityUpdateTimer", 1, true}, {"TimeLimitTimer", 1400, true},
    {"RefreshForm", 1000, true},    {"DeathTimer", 100, true},        {"BallSmashTimer", 100, true},
    {"InvisibleBoom", 500, false},
};

}  // namespace

// The moves' timers, then each player's own, Player 1's before Player 2's in
// every row; then the shared ones.
const std::vector<TimerRow>& fightTimers() {
  static const std::vector<TimerRow> rows = [] {
    std::vector<TimerRow> all;
    for (const catalogue::MoveRow& move : catalogue::kMoves) {
      for (std::string_view prefix : catalogue::kSidePrefixes) {
        all.push_back({catalogue::moveTimerName(prefix, move.move), move.intervalMs, move.runsFromLoad});
      }
    }
    for (const catalogue::PlayerTimerRow& timer : catalogue::kPlayerTimers) {
      for (int player : {1, 2}) all.push_back({catalogue::forPlayer(timer.name, player), timer.intervalMs, false});
    }
    for (const SharedTimerRow& shared : kSharedTimers) {
      all.push_back({std::string(shared.name), shared.intervalMs, shared.atLoad});
    }
    return all;
  }();
  return rows;
}

}  // namespace vantorra::stage::layouts
