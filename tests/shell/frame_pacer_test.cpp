#include "shell/host/frame_pacer.h"

#include <gtest/gtest.h>

namespace vantorra::shell {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(FramePacer, RunsOneStepPerSixtiethOfASecondOfRealTime) {
  FramePacer pacer(5 * kMs);
  int steps = 0;
  // Ten seconds at uneven frame times: 600 steps, none lost to rounding.
  for (std::int64_t t = 5 * kMs; t <= 10'005 * kMs; t += 13 * kMs + 371) steps += pacer.stepsDue(t);
  steps += pacer.stepsDue(10'005 * kMs);
  EXPECT_EQ(steps, 600);
}

TEST(FramePacer, NoStepBeforeAWholeFrameHasPassed) {
  FramePacer pacer(0);
  EXPECT_EQ(pacer.stepsDue(16 * kMs), 0);
  EXPECT_EQ(pacer.stepsDue(16'667'000), 1);
  EXPECT_EQ(pacer.stepsDue(33 * kMs), 0);
  EXPECT_EQ(pacer.stepsDue(34 * kMs), 1);
}

TEST(FramePacer, AStallRunsAFewStepsAndDropsTheRest) {
  FramePacer pacer(0, 4);
  EXPECT_EQ(pacer.stepsDue(2000 * kMs), 4);
  // The dropped backlog is not owed later: the next frame is one step.
  EXPECT_EQ(pacer.stepsDue(2000 * kMs + 16'700'000), 1);
}

TEST(FramePacer, TimeStandingStillIsNotOwed) {
  FramePacer pacer(0);
  EXPECT_EQ(pacer.stepsDue(100 * kMs), 4);
  pacer.standStill(5000 * kMs);  // a message box was open
  EXPECT_EQ(pacer.stepsDue(5010 * kMs), 0);
  EXPECT_EQ(pacer.stepsDue(5017 * kMs), 1);
}

}  // namespace
}  // namespace vantorra::shell
