/*
 * Keeps this side's and the other side's checksums of every kInterval-th confirmed frame, with
 * this side's snapshots of frames not yet agreed on, and turns a difference into a report with
 * readable dumps. due() says whether the next checkpoint frame is confirmed, take() records this
 * side's sum and snapshot and moves the checkpoint on, and remote() stores the other side's sum.
 * compare() either moves the last-agreed mark forward and drops everything up to it, or returns
 * the mismatch that report() expands.
 */
#include "online/desync_watch.h"

#include <string>

#include "game/game.h"
#include "game/readable.h"

namespace vantorra::online {

namespace {

// A throwaway game on a quiet platform is launched and then has the snapshot restored into its
// stage, so the dump shows the snapshot's game without touching the live one.
std::string dumpOf(const stage::Snapshot& snapshot) {
  stage::QuietPlatform platform;
  game::Game scratch(platform);
  scratch.launch();
  scratch.stage().restore(snapshot);
  const game::PlatformLog log;
  return game::Readable(scratch, log).dump();
}

}  // namespace

// Does not advance next_: with next_ at 60, confirmedUpTo 59 gives nothing and 60 gives 60, and it
// keeps giving 60 until take() is called.
std::optional<std::int64_t> DesyncWatch::due(std::int64_t confirmedUpTo) const {
  if (next_ > confirmedUpTo) return std::nullopt;
  return next_;
}

// next_ moves by kInterval whatever frame the snapshot is of, so the caller must pass the snapshot
// of the frame due() returned.
std::uint64_t DesyncWatch::take(const stage::Snapshot& snapshot) {
  const std::int64_t f = next_;
  next_ += kInterval;
  const std::uint64_t sum = stage::checksum(snapshot);
  localSums_[f] = sum;
  unagreed_[f] = snapshot;
  // At most kMostUnagreed frames are kept; the oldest snapshot and its local sum go together, so
  // an old mismatch may be reported without its snapshot.
  while (unagreed_.size() > kMostUnagreed) {
    localSums_.erase(unagreed_.begin()->first);
    unagreed_.erase(unagreed_.begin());
  }
  return sum;
}

bool DesyncWatch::remote(std::int64_t frame, std::uint64_t checksum) {
  // Frame 45 is refused as off the 30-frame grid, and so is any frame at or before the last agreed
  // one; a repeated unagreed frame overwrites its stored sum.
  if (frame % kInterval != 0 || frame <= lastAgreedFrame_) return false;
  remoteSums_[frame] = checksum;
  while (remoteSums_.size() > kMostUnagreed) remoteSums_.erase(remoteSums_.begin());
  return true;
}

std::optional<DesyncWatch::Mismatch> DesyncWatch::compare(std::int64_t frame) {
  const auto local = localSums_.find(frame);
  const auto remote = remoteSums_.find(frame);
  if (local == localSums_.end() || remote == remoteSums_.end()) return std::nullopt;
  // A mismatch leaves every map untouched, so report() can still find the snapshot of that frame.
  if (local->second != remote->second) return Mismatch{frame, local->second, remote->second};
  lastAgreedFrame_ = frame;
  // at() finds the frame: localSums_ and unagreed_ gain and lose the same frames, and the local
  // sum was just found.
  lastAgreed_ = unagreed_.at(frame);
  // upper_bound also erases every earlier frame, including ones that were never compared.
  localSums_.erase(localSums_.begin(), localSums_.upper_bound(frame));
  remoteSums_.erase(remoteSums_.begin(), remoteSums_.upper_bound(frame));
  unagreed_.erase(unagreed_.begin(), unagreed_.upper_bound(frame));
  return std::nullopt;
}

std::optional<std::uint64_t> DesyncWatch::local(std::int64_t frame) const {
  const auto found = localSums_.find(frame);
  if (found == localSums_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::pair<std::int64_t, std::uint64_t>> DesyncWatch::newestUnagreed() const {
  if (localSums_.empty()) return std::nullopt;
  // The map is ordered by frame, so rbegin is the newest unagreed frame.
  return *localSums_.rbegin();
}

DesyncReport DesyncWatch::report(const Mismatch& mismatch) {
  DesyncReport report;
  report.lastAgreedFrame = lastAgreedFrame_;
  // lastAgreedFrame_ starts at -1, so before any agreement the report has no baseline snapshot or
  // dump.
  if (lastAgreedFrame_ >= 0) {
    report.lastAgreed = lastAgreed_;
    report.lastAgreedDump = dumpOf(lastAgreed_);
  }
  report.firstDifferingFrame = mismatch.frame;
  if (const auto kept = unagreed_.find(mismatch.frame); kept != unagreed_.end()) {
    report.firstDiffering = kept->second;
    report.firstDifferingDump = dumpOf(kept->second);
  }
  report.localChecksum = mismatch.local;
  report.remoteChecksum = mismatch.remote;
  // Each call queues one Desync event.
  events_.push({SessionEventKind::Desync, EndReason::Desync, 0});
  return report;
}

}  // namespace vantorra::online
