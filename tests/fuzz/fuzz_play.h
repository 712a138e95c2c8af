#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "sim/soak.h"

namespace vantorra::fuzz {

// Plays bytes as input to a fresh game: key-downs and key-ups of any code,
// clicks of the shown screen's buttons, waits and step lengths. After every
// step of the clock it checks what must always hold, and returns the first
// thing that did not (empty when all held).
std::string playAndCheck(std::span<const std::uint8_t> bytes);

// How many events all plays so far have fed to the game.
std::uint64_t eventsPlayed();

// What must always hold, whatever the input.
enum class Rule {
  NothingThrows,
  OwnPoses,         // each fighter shows its own side's poses or the shared spin poses
  WithinEdges,      // no fighter beyond its edge by a fall's knock-back or more
  OnlyAGrabCloses,  // only a grab brings the fighters closer than 501 twips
  NoNegativeBar,    // while the fight screen shows
  NobodyStuck,      // out of the stand pose (the duck aside) for 30 s with no timer of its side running
};

struct Breach {
  Rule rule;
  std::string what;
};

// The game as the fuzzer plays it: its messages and its end go unheard.
using stage::QuietPlatform;

// Checks every rule around one step of a game at a time.
class Rules {
 public:
  explicit Rules(game::Game& game);

  // Runs a step (an event, the clock moving, or both) and returns the first rule it broke.
  std::optional<Breach> check(const std::function<void()>& step);

 private:
  std::optional<Breach> afterStep();
  int gap() const;
  bool grabRunning() const;

  game::Game& game_;
  sim::PoseWatch watch_;
  std::set<const stage::Picture*> poses_[2];
  std::vector<const stage::Object*> bars_;
  int gapBefore_ = 0;
  bool grabBefore_ = false;
};

}  // namespace vantorra::fuzz
