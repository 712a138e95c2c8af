/*
 * Turns frame numbers into frame advantages, keeps them in two rolling windows of kWindowFrames
 * samples, and turns the window averages into wait recommendations. sample() writes this side's
 * advantage and the other side's last reported one into a ring indexed by samples_. reported() and
 * echoed() feed in the other side's report and the round trip that frameAdvantage() and report()
 * then use. recommendWait() speaks only after a first report has arrived and the window is full.
 */
#include "online/time_sync.h"

#include <algorithm>
#include <numeric>

namespace vantorra::online {

namespace {

constexpr double kMsPerFrame = 1000.0 / 60.0;

}  // namespace

int TimeSync::frameAdvantage(std::int64_t frame, std::int64_t peerFrame) const {
  // The other side's frame is moved on by half the round trip in frames: with a round trip of 100
  // ms that is 50 / 16.67 = 3 frames, so frame 110 against peerFrame 100 gives 110 - 103 = 7. The
  // clamp keeps it within the report's int8.
  const double peerNow = static_cast<double>(peerFrame) + quality_.roundTripMs / 2.0 / kMsPerFrame;
  return std::clamp(static_cast<int>(static_cast<double>(frame) - peerNow), -128, 127);
}

void TimeSync::sample(std::int64_t frame, std::int64_t peerFrame) {
  // A ring: sample 45 lands in slot 5 and replaces the sample taken 40 frames before.
  const auto at = static_cast<std::size_t>(samples_ % kWindowFrames);
  local_[at] = frameAdvantage(frame, peerFrame);
  remote_[at] = quality_.remoteFrameAdvantage;
  ++samples_;
}

double TimeSync::averageLocalAdvantage() const {
  // Until the window is full only the first samples_ slots hold samples.
  const auto n = std::min<std::int64_t>(samples_, kWindowFrames);
  if (n == 0) return 0;
  return std::accumulate(local_.begin(), local_.begin() + n, 0.0) / static_cast<double>(n);
}

double TimeSync::averageRemoteAdvantage() const {
  const auto n = std::min<std::int64_t>(samples_, kWindowFrames);
  if (n == 0) return 0;
  return std::accumulate(remote_.begin(), remote_.begin() + n, 0.0) / static_cast<double>(n);
}

int TimeSync::recommendWait(std::int64_t nowMs) {
  // No wait before the other side's first report, nor before a window of frames is full.
  if (!reportReceived_ || samples_ < kWindowFrames || nowMs - lastWaitMs_ < kLeastMsBetweenWaits) return 0;
  // Both sides see the same gap from either end: the side ahead gives up half of it.
  const double lead = (averageLocalAdvantage() - averageRemoteAdvantage()) / 2;
  // Local average 3 and remote average -1 give a lead of 2, so one frame is given up; a lead under
  // one frame gives none.
  if (lead < 1) return 0;
  lastWaitMs_ = nowMs;
  events_.push({SessionEventKind::WaitRecommended, EndReason::None, 1});
  return 1;
}

Quality TimeSync::report(SessionHeader header, std::int64_t nowMs, std::int64_t frame, std::int64_t peerFrame,
                         std::int64_t packetsLost) {
  lastQualityMs_ = nowMs;
  quality_.localFrameAdvantage = frameAdvantage(frame, peerFrame);
  // The send time is cut to 32 bits and comes back in the echo; the round trip is clamped into 16
  // bits and losses are capped at the 32-bit maximum.
  return {header, static_cast<std::uint32_t>(nowMs),
          static_cast<std::uint16_t>(std::clamp(quality_.roundTripMs, 0, 65535)),
          static_cast<std::int8_t>(quality_.localFrameAdvantage),
          static_cast<std::uint32_t>(std::min<std::int64_t>(packetsLost, 0xFFFFFFFF))};
}

void TimeSync::reported(const Quality& quality) {
  quality_.remoteFrameAdvantage = quality.frameAdvantage;
  quality_.remotePacketsLost = quality.packetsLost;
  // Filling the window keeps the zeros sampled before this report from pulling the remote average
  // toward 0.
  if (!reportReceived_) {
    // The window held no report of the other side until now.
    std::fill(remote_.begin(), remote_.end(), quality_.remoteFrameAdvantage);
  }
  reportReceived_ = true;
}

void TimeSync::echoed(const QualityReply& reply, std::int64_t nowMs) {
  // Unsigned subtraction survives the wrap of the 32-bit clock; an echo stamped later than now
  // wraps to a huge value and fails the 60 s test, so the round trip is kept.
  const auto elapsed = static_cast<std::uint32_t>(static_cast<std::uint32_t>(nowMs) - reply.sentAtMs);
  if (elapsed < 60'000) quality_.roundTripMs = static_cast<int>(elapsed);
}

}  // namespace vantorra::online
