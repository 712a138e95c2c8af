#include "online/time_sync.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vantorra::online {
namespace {

std::int64_t msAt(std::int64_t frame) { return frame * 1000 / 60; }

// Ten seconds of frames with a steady frame advantage on this side (and one
// frame's spike, as a late packet makes), the other side's report given
// before them; how many frames this side is told to give up.
struct WaitCase {
  const char* name;
  int localLead;                    // frames this side runs ahead of what it last heard
  std::optional<int> remoteReport;  // the other side's advantage as it reported it
  int spike;                        // one frame's extra lead, at frame 300
  int waits;
};

class TimeSyncWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(TimeSyncWaits, WaitsFollowTheAverageAdvantageAtMostOneASecond) {
  const WaitCase& c = GetParam();
  EventQueue events;
  TimeSync sync(events);
  sync.start(0);
  if (c.remoteReport) sync.reported(Quality{{}, 0, 0, static_cast<std::int8_t>(*c.remoteReport), 0});
  int waits = 0;
  std::int64_t lastWaitMs = -1'000'000;
  for (std::int64_t frame = 1000; frame < 1600; ++frame) {
    const std::int64_t lead = c.localLead + (frame == 1300 ? c.spike : 0);
    sync.sample(frame, frame - lead);
    const std::int64_t now = msAt(frame - 1000);
    const int wait = sync.recommendWait(now);
    if (wait > 0) {
      EXPECT_EQ(wait, 1);
      EXPECT_GE(now - lastWaitMs, TimeSync::kLeastMsBetweenWaits);
      lastWaitMs = now;
    }
    waits += wait;
  }
  EXPECT_EQ(waits, c.waits);
  const std::vector<SessionEvent> told = events.take();
  EXPECT_EQ(told.size(), static_cast<std::size_t>(c.waits));
  for (const SessionEvent& event : told) {
    EXPECT_EQ(event, (SessionEvent{SessionEventKind::WaitRecommended, EndReason::None, 1}));
  }
}

// Ten seconds, the first wait once a window of frames is full: one a second.
INSTANTIATE_TEST_SUITE_P(Table, TimeSyncWaits,
                         ::testing::Values(WaitCase{"FourFramesAhead", 4, -4, 0, 10},
                                           WaitCase{"OneFrameAheadOfAnEvenPeer", 2, 0, 0, 10},
                                           WaitCase{"Even", 0, 0, 0, 0}, WaitCase{"Behind", -4, 4, 0, 0},
                                           WaitCase{"AheadBeforeAnyReport", 4, std::nullopt, 0, 0},
                                           WaitCase{"EvenWithALatePacketsSpike", 0, 0, 30, 0}),
                         [](const ::testing::TestParamInfo<WaitCase>& c) { return c.param.name; });

TEST(TimeSync, TheRoundTripComesFromTheEchoAndHalfOfItCountsAgainstTheAdvantage) {
  EventQueue events;
  TimeSync sync(events);
  sync.start(1000);
  EXPECT_FALSE(sync.reportDue(1999));
  ASSERT_TRUE(sync.reportDue(2000));
  // No round trip known: the advantage is the frames past the other's last.
  Quality report = sync.report({7, 8}, 2000, 130, 120, 5);
  EXPECT_EQ(report, (Quality{{7, 8}, 2000, 0, 10, 5}));
  EXPECT_FALSE(sync.reportDue(2999));
  sync.echoed(QualityReply{{}, 2000}, 2100);
  EXPECT_EQ(sync.quality().roundTripMs, 100);
  // 50 ms each way: the other side has played 3 frames since it sent its frame.
  EXPECT_EQ(sync.frameAdvantage(130, 120), 7);
  // An echo of a report never sent (a minute or more ago, or from the future) is no round trip.
  sync.echoed(QualityReply{{}, 2200}, 2100);
  EXPECT_EQ(sync.quality().roundTripMs, 100);
  sync.reported(Quality{{}, 0, 0, -3, 42});
  EXPECT_EQ(sync.quality().remoteFrameAdvantage, -3);
  EXPECT_EQ(sync.quality().remotePacketsLost, 42);
  report = sync.report({}, 3000, 130, 120, 0x1'0000'0000);
  EXPECT_EQ(report.roundTripMs, 100);
  EXPECT_EQ(report.frameAdvantage, 7);
  EXPECT_EQ(report.packetsLost, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vantorra::online
