#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "stage/stage.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {

// A tick as a test sees it: which timer, and the virtual time it came at.
struct Tick {
  std::string timer;
  stage::VirtualTime at;
  bool operator==(const Tick&) const = default;
};

inline void PrintTo(const Tick& tick, std::ostream* out) { *out << tick.timer << "@" << tick.at << "u"; }

constexpr stage::VirtualTime ms(long long count) { return stage::milliseconds(count); }

// A bare Stage built from the real layouts, without any game logic: tests
// hang recording handlers on a few timers and drive the clock.
struct StageRig {
  RecordingPlatform platform;
  stage::Stage stage{platform};
  std::vector<Tick> ticks;

  stage::VirtualTime now() const { return stage.clock().now(); }

  stage::Timer& timer(std::string_view name) {
    if (auto* found = stage::as<stage::Timer>(stage.fight().find(name))) return *found;
    return stage.title().get<stage::Timer>(name);
  }

  // From now on every tick of the timer is written down.
  stage::Timer& watch(std::string_view name) {
    stage::Timer& watched = timer(name);
    watched.onTick = [this, &watched] { ticks.push_back({watched.name(), now()}); };
    return watched;
  }

  // Runs the clock on for the given milliseconds in steps of the given length.
  void runMs(long long count, stage::VirtualTime step = stage::kUnitsPerMs) {
    const stage::VirtualTime end = now() + ms(count);
    while (now() < end && !stage.ended()) stage.advance(std::min(step, end - now()));
  }

  std::vector<stage::VirtualTime> timesOf(std::string_view name) const {
    std::vector<stage::VirtualTime> times;
    for (const Tick& tick : ticks) {
      if (tick.timer == name) times.push_back(tick.at);
    }
    return times;
  }
};

inline std::vector<stage::VirtualTime> atMs(std::initializer_list<long long> counts) {
  std::vector<stage::VirtualTime> times;
  for (long long each : counts) times.push_back(ms(each));
  return times;
}

}  // namespace vantorra::testing
