#pragma once

#include <cstdint>

namespace vantorra::shell {

// Turns real time into whole 1/60 s steps of the game's virtual clock: as
// many as real time requires, but at most a few per frame; after a stall the
// backlog is dropped instead of raced through.
class FramePacer {
 public:
  static constexpr int kDefaultMostStepsPerFrame = 4;

  explicit FramePacer(std::int64_t startNs = 0, int mostStepsPerFrame = kDefaultMostStepsPerFrame);

  // The steps to run now, at real time nowNs (monotonic, never going back).
  int stepsDue(std::int64_t nowNs);
  // Time passing up to nowNs is owed nothing: the virtual clock stood still.
  void standStill(std::int64_t nowNs);

 private:
  static std::int64_t unitsAt(std::int64_t ns);

  std::int64_t startNs_;
  int mostSteps_;
  std::int64_t doneUnits_ = 0;  // virtual-clock units accounted for since startNs_
};

}  // namespace vantorra::shell
