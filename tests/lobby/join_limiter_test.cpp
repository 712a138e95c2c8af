#include "lobby/join_limiter.h"

#include <gtest/gtest.h>

namespace vantorra::lobby {
namespace {

TEST(JoinLimiterTest, TwentyWrongCodesAMinuteThenRefusedUntilTheFirstIsAMinuteOld) {
  JoinLimiter limiter;
  const QString guesser = QStringLiteral("192.0.2.7");
  for (int i = 0; i < JoinLimiter::kWrongJoinsAMinute; ++i) {
    ASSERT_TRUE(limiter.mayJoin(guesser, 1000 + i)) << i;
    limiter.wrongCode(guesser, 1000 + i);
  }
  EXPECT_FALSE(limiter.mayJoin(guesser, 1000 + JoinLimiter::kWrongJoinsAMinute));
  EXPECT_FALSE(limiter.mayJoin(guesser, 1000 + JoinLimiter::kWindowMs - 1));
  // The first wrong join is a minute old: one more may be tried.
  EXPECT_TRUE(limiter.mayJoin(guesser, 1000 + JoinLimiter::kWindowMs));
  // Another address is not held back by the guesser.
  EXPECT_TRUE(limiter.mayJoin(QStringLiteral("192.0.2.8"), 1000 + JoinLimiter::kWrongJoinsAMinute));
}

TEST(JoinLimiterTest, ForgettingKeepsAddressesStillInTheWindow) {
  JoinLimiter limiter;
  const QString guesser = QStringLiteral("198.51.100.3");
  for (int i = 0; i < JoinLimiter::kWrongJoinsAMinute; ++i) limiter.wrongCode(guesser, 50'000);
  limiter.forgetOld(60'000);
  EXPECT_FALSE(limiter.mayJoin(guesser, 60'000));
  limiter.forgetOld(110'000);
  EXPECT_TRUE(limiter.mayJoin(guesser, 110'000));
}

}  // namespace
}  // namespace vantorra::lobby
