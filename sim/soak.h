#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fight/fight.h"
#include "stage/clock.h"

namespace vantorra::sim {

// How a soak runs: how many rounds, which random draws, how fine the clock steps.
struct SoakOptions {
  long long rounds = 1;
  // Without a seed the game draws its own unseeded sequence, as in the window;
  // a seed gives another sequence, the same one for every run with that seed.
  std::optional<std::uint64_t> seed;
  stage::VirtualTime step = stage::kUnitsPerFrame;  // as the window steps its clock
};

// A fighter out of its stand pose for more than 30 s of game time.
struct LongPose {
  long long round;      // counted from 1
  int player;           // 1 or 2
  std::string pose;     // the pose it showed when found
  double sinceSeconds;  // when it left its stand pose, counted from the round's start
};

struct SoakReport {
  long long rounds = 0;                              // rounds played to a result
  double gameSeconds = 0;                            // game time of those rounds
  std::map<fight::RoundResult, long long> outcomes;  // rounds by result
  std::vector<LongPose> stuck;                       // no timer of the fighter's side running: it can never stand again
  std::vector<LongPose> held;                        // a timer of its side still running after 30 s
  std::string failure;                               // empty unless the soak could not go on
  bool clean() const { return stuck.empty() && failure.empty(); }
};

// Computer against computer, round after round: both controllers on, the
// result acknowledged, FIGHT pressed and both controllers on again.
SoakReport soak(const SoakOptions& options);
void printReport(const SoakReport& report, std::ostream& out);

// Watches both fighters for poses held too long. Each spell out of the stand
// pose is reported at most once as held and once as stuck.
class PoseWatch {
 public:
  static constexpr stage::VirtualTime kLimit = stage::milliseconds(30'000);

  explicit PoseWatch(fight::Fight& fight);

  struct Finding {
    int player;
    std::string pose;
    stage::VirtualTime leftStandAt;
    bool stuck;  // no timer of its side running
  };
  // Looks at both fighters at the given time; returns what is new.
  std::vector<Finding> look(stage::VirtualTime now);
  // The same into a list kept by the caller, emptied first: a caller that
  // looks at every step allocates nothing once the list has grown.
  void look(stage::VirtualTime now, std::vector<Finding>& found);
  // Starts afresh, as if just made: for a game put back to an earlier state.
  void forget();
  // The last time at which a look finds nothing new, as long as neither
  // fighter's picture changes from what the last look saw: a caller that
  // knows they stood still may skip its looks until then.
  stage::VirtualTime quietUntil() const;

 private:
  struct Watched {
    const fight::Side* side;
    // Read at every step: the fighter and its stand pose, found once.
    const stage::Image* fighter;
    const stage::Image* stand;
    std::vector<const stage::Timer*> timers;  // the side's move, reaction and flight timers
    std::optional<stage::VirtualTime> outSince;
    bool reportedHeld = false;
    bool reportedStuck = false;
  };
  // Out of line, so that a look at fighters within the limit, which is nearly
  // every look, makes nothing on the stack for the sanitizers to guard.
  [[gnu::noinline]] void reportOverTheLimit(Watched& w, std::vector<Finding>& found);

  std::vector<Watched> watched_;
};

}  // namespace vantorra::sim
