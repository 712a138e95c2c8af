#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "online/events.h"
#include "online/session_types.h"
#include "stage/snapshot.h"

namespace vantorra::online {

// Both sides take a checksum of the game at the start of every 30th confirmed
// frame and send it; each compares the other's with its own. Snapshots are
// kept from the last frame both agreed on, so that a difference can be
// reported with readable dumps of the game on either side of it.
class DesyncWatch {
 public:
  static constexpr int kInterval = 30;  // confirmed frames between checksums
  static constexpr std::size_t kMostUnagreed = 16;

  explicit DesyncWatch(EventQueue& events) : events_(events) {}

  // The next frame due for a checksum once the game is confirmed up to upTo, or nothing.
  std::optional<std::int64_t> due(std::int64_t confirmedUpTo) const;
  // This side's checksum of the frame due: kept, with its snapshot, until the other side's agrees.
  std::uint64_t take(const stage::Snapshot& snapshot);
  // The other side's checksum of a frame; those off the interval or agreed already are ignored.
  // Returns whether it was kept.
  bool remote(std::int64_t frame, std::uint64_t checksum);

  struct Mismatch {
    std::int64_t frame = 0;
    std::uint64_t local = 0;
    std::uint64_t remote = 0;
  };
  // Once both checksums of the frame are known: nothing when they agree (the
  // frame becomes the last agreed one), else the difference.
  std::optional<Mismatch> compare(std::int64_t frame);
  // This side's checksum of a frame not yet agreed on.
  std::optional<std::uint64_t> local(std::int64_t frame) const;
  // The newest checksum the other side has not agreed on: it goes again, as the first may have been lost.
  std::optional<std::pair<std::int64_t, std::uint64_t>> newestUnagreed() const;
  std::int64_t lastAgreedFrame() const { return lastAgreedFrame_; }

  // The report of a difference, with this side's snapshots and dumps; says Desync.
  DesyncReport report(const Mismatch& mismatch);

 private:
  EventQueue& events_;
  std::int64_t next_ = kInterval;
  std::map<std::int64_t, std::uint64_t> localSums_;
  std::map<std::int64_t, std::uint64_t> remoteSums_;
  std::map<std::int64_t, stage::Snapshot> unagreed_;
  std::int64_t lastAgreedFrame_ = -1;
  stage::Snapshot lastAgreed_;
};

}  // namespace vantorra::online
