#include "shell/host/frame_pacer.h"

#include <algorithm>

#include "stage/clock.h"

namespace vantorra::shell {

FramePacer::FramePacer(std::int64_t startNs, int mostStepsPerFrame)
    : startNs_(startNs), mostSteps_(std::max(1, mostStepsPerFrame)) {}

// 60000 units a second: ns * 60000 / 1e9, exact in 64 bits for centuries.
std::int64_t FramePacer::unitsAt(std::int64_t ns) { return ns * 3 / 50000; }

int FramePacer::stepsDue(std::int64_t nowNs) {
  const std::int64_t owed = (unitsAt(nowNs - startNs_) - doneUnits_) / stage::kUnitsPerFrame;
  if (owed <= 0) return 0;
  doneUnits_ += owed * stage::kUnitsPerFrame;  // steps beyond the limit are dropped, not kept
  return static_cast<int>(std::min<std::int64_t>(owed, mostSteps_));
}

void FramePacer::standStill(std::int64_t nowNs) {
  const std::int64_t now = unitsAt(nowNs - startNs_);
  doneUnits_ = std::max(doneUnits_, now - (now - doneUnits_) % stage::kUnitsPerFrame);
}

}  // namespace vantorra::shell
