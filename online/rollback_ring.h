#pragma once

#include <array>
#include <cstdint>

#include "stage/snapshot.h"
#include "stage/stage.h"

namespace vantorra::online {

// The game at the start of each of the last frames played, to roll back to
// when a prediction proves wrong and to take checksums and dumps of.
class RollbackRing {
 public:
  // Far more than a rollback's depth: checksums and dumps read them too.
  static constexpr int kFramesKept = 64;

  // The game as it stands at the start of frame.
  void save(std::int64_t frame, const stage::Stage& stage) { stage.save(snapshots_[slot(frame)]); }
  // Whether the snapshot of frame is still kept while the game stands at current.
  static bool holds(std::int64_t frame, std::int64_t current) {
    return frame >= 0 && frame <= current && frame > current - kFramesKept;
  }
  // The game back at the start of frame (one it holds).
  void restore(std::int64_t frame, stage::Stage& stage) const { stage.restore(snapshots_[slot(frame)]); }
  const stage::Snapshot& at(std::int64_t frame) const { return snapshots_[slot(frame)]; }

 private:
  static std::size_t slot(std::int64_t frame) { return static_cast<std::size_t>(frame % kFramesKept); }

  std::array<stage::Snapshot, kFramesKept> snapshots_;
};

}  // namespace vantorra::online
