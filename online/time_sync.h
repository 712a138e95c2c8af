#pragma once

#include <array>
#include <cstdint>

#include "online/events.h"
#include "online/protocol.h"
#include "online/session_types.h"

namespace vantorra::online {

// Keeps the two sides' games at the same frame. Each frame it takes this
// side's frame advantage (how many frames it runs ahead of the other, from
// the other's last known frame and half the round trip) and the other side's,
// as that one last reported it; when over the last kWindowFrames frames this
// side ran ahead on average, it recommends giving up a frame, at most one a
// second, so that a side that ran ahead for a moment, or a late packet, moves
// nobody. The side behind never waits. Once a second each side reports its
// advantage, round trip and losses, and times the other's report's echo.
class TimeSync {
 public:
  static constexpr int kWindowFrames = 40;
  static constexpr std::int64_t kQualityMs = 1000;
  static constexpr std::int64_t kLeastMsBetweenWaits = 1000;

  explicit TimeSync(EventQueue& events) : events_(events) {}

  // The match starts: the first report goes a second later.
  void start(std::int64_t nowMs) { lastQualityMs_ = nowMs; }
  // This side's frame advantage while it stands at frame and the other was
  // last heard of at peerFrame.
  int frameAdvantage(std::int64_t frame, std::int64_t peerFrame) const;
  // One frame's advantages into the window.
  void sample(std::int64_t frame, std::int64_t peerFrame);
  // Frames to give up now (0 or 1), said as WaitRecommended.
  int recommendWait(std::int64_t nowMs);

  // The report due at this time, if one is: this side's advantage, round trip and losses.
  bool reportDue(std::int64_t nowMs) const { return nowMs - lastQualityMs_ >= kQualityMs; }
  Quality report(SessionHeader header, std::int64_t nowMs, std::int64_t frame, std::int64_t peerFrame,
                 std::int64_t packetsLost);
  // The other side's report.
  void reported(const Quality& quality);
  // The echo of our report: the round trip.
  void echoed(const QualityReply& reply, std::int64_t nowMs);

  const LinkQuality& quality() const { return quality_; }
  // The averages over the window, in frames.
  double averageLocalAdvantage() const;
  double averageRemoteAdvantage() const;

 private:
  EventQueue& events_;
  LinkQuality quality_;
  bool reportReceived_ = false;
  std::int64_t lastQualityMs_ = 0;
  std::int64_t lastWaitMs_ = -1'000'000;
  std::array<int, kWindowFrames> local_{};
  std::array<int, kWindowFrames> remote_{};
  std::int64_t samples_ = 0;
};

}  // namespace vantorra::online
