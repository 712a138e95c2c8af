/*
 * Checks DesyncWatch against snapshots of one running game: the fixture launches the game, and
 * after() moves its stage on frame by frame before saving, so each take() records a checksum of a
 * later state than the last. The tests call the watch in the order a session would: due() says
 * which frame needs a checksum, take() records this side's, remote() the other side's, compare()
 * looks for a difference and report() describes one. Events the watch raises land in events_,
 * which the tests drain and check.
 */
#include "online/desync_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game.h"

namespace vantorra::online {
namespace {

// Snapshots of one game as it goes on.
class DesyncWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.launch(); }
  // Snapshots build on each other: two calls of after(30) leave the stage 60 frames past launch,
  // each frame one step of stage::kUnitsPerFrame units.
  stage::Snapshot after(int frames) {
    for (int i = 0; i < frames; ++i) game_.stage().advance(stage::kUnitsPerFrame);
    return game_.stage().save();
  }

  stage::QuietPlatform platform_;
  game::Game game_{platform_};
  EventQueue events_;
  DesyncWatch watch_{events_};
};

TEST_F(DesyncWatchTest, AChecksumIsDueEveryIntervalAndForgottenOnceAgreed) {
  EXPECT_EQ(watch_.due(DesyncWatch::kInterval - 1), std::nullopt);
  ASSERT_EQ(watch_.due(DesyncWatch::kInterval), DesyncWatch::kInterval);
  const stage::Snapshot snapshot = after(30);
  const std::uint64_t sum = watch_.take(snapshot);
  EXPECT_EQ(sum, stage::checksum(snapshot));
  EXPECT_EQ(watch_.due(59), std::nullopt);
  // Past the last checksum, due() gives the next frame on the interval, not the newest one, so a
  // late call still finds every checksum in turn.
  EXPECT_EQ(watch_.due(1000), 60);
  EXPECT_EQ(watch_.newestUnagreed(), (std::pair<std::int64_t, std::uint64_t>{30, sum}));
  // Only this side's is known yet.
  EXPECT_EQ(watch_.compare(30), std::nullopt);
  EXPECT_EQ(watch_.lastAgreedFrame(), -1);
  // True means the remote sum was taken and matched; the frame then counts as agreed and leaves
  // the unagreed list.
  EXPECT_TRUE(watch_.remote(30, sum));
  EXPECT_EQ(watch_.compare(30), std::nullopt);
  EXPECT_EQ(watch_.lastAgreedFrame(), 30);
  EXPECT_EQ(watch_.newestUnagreed(), std::nullopt);
  // Agreed already, or off the interval: ignored.
  EXPECT_FALSE(watch_.remote(30, sum + 1));
  EXPECT_FALSE(watch_.remote(45, sum));
  EXPECT_TRUE(events_.take().empty());
}

TEST_F(DesyncWatchTest, ADifferenceIsReportedWithTheGameOnEitherSideOfIt) {
  const std::uint64_t agreed = watch_.take(after(30));
  watch_.remote(30, agreed);
  ASSERT_EQ(watch_.compare(30), std::nullopt);
  // Player 1 loses 100 health, so the next snapshot differs; the dumps below show 3500 before and
  // 3400 after.
  game_.fight().state.Player1healthInt -= 100;
  const std::uint64_t here = watch_.take(after(30));
  // Flipping the lowest bit gives a remote sum that surely differs from this side's.
  watch_.remote(60, here ^ 1);
  const auto mismatch = watch_.compare(60);
  ASSERT_TRUE(mismatch.has_value());
  EXPECT_EQ(mismatch->frame, 60);
  EXPECT_EQ(mismatch->local, here);
  EXPECT_EQ(mismatch->remote, here ^ 1);
  const DesyncReport report = watch_.report(*mismatch);
  EXPECT_EQ(report.lastAgreedFrame, 30);
  EXPECT_EQ(report.firstDifferingFrame, 60);
  EXPECT_EQ(stage::checksum(report.firstDiffering), here);
  EXPECT_EQ(stage::checksum(report.lastAgreed), agreed);
  EXPECT_NE(report.lastAgreedDump.find("Player1healthInt=3500\n"), std::string::npos);
  EXPECT_NE(report.firstDifferingDump.find("Player1healthInt=3400\n"), std::string::npos);
  EXPECT_EQ(events_.take(), (std::vector<SessionEvent>{{SessionEventKind::Desync, EndReason::Desync, 0}}));
}

TEST_F(DesyncWatchTest, OnlyTheNewestUnagreedChecksumsAreKept) {
  for (int i = 0; i < 20; ++i) watch_.take(after(30));
  // The 20 takes fall one interval apart and the newest kMostUnagreed are kept; with a cap of 8,
  // for instance, the kept frames would run from 13 to 20 intervals.
  const std::int64_t oldestKept = (20 - DesyncWatch::kMostUnagreed + 1) * DesyncWatch::kInterval;
  EXPECT_EQ(watch_.local(oldestKept - DesyncWatch::kInterval), std::nullopt);
  EXPECT_TRUE(watch_.local(oldestKept).has_value());
  EXPECT_EQ(watch_.newestUnagreed()->first, 20 * DesyncWatch::kInterval);
}

}  // namespace
}  // namespace vantorra::online
