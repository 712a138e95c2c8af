#include "sim/match/match_counters.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QProcess>
#include <QTemporaryFile>
#include <QUdpSocket>
#include <string>
#include <vector>

namespace vantorra::sim {
namespace {

MatchFigures figures(double seconds) {
  MatchFigures f;
  f.counters.rollbacks = 3;
  f.counters.rolledBackFrames = 6;
  f.counters.largestRollback = 4;
  f.counters.bytesSent = 5000;
  f.frames = static_cast<std::int64_t>(seconds * 60);
  f.seconds = seconds;
  return f;
}

// Rates over a second of match or more; over less (a match that ended before
// it began, or a moment after) none, never a figure made of a tiny divisor.
TEST(MatchCounters, RatesOnlyOverASecondOfMatchOrMore) {
  struct Case {
    double seconds;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases{
      {0.0, {"rollbacks 3 (no rate: under a second of match)", "bytes sent 5000 (no rate: under a second of match)"}},
      {0.002, {"rollbacks 3 (no rate: under a second of match)", "bytes sent 5000 (no rate: under a second of match)"}},
      {0.999, {"rollbacks 3 (no rate: under a second of match)", "in 1.0 s"}},
      {1.0, {"rollbacks 3 (3.00 a second)", "bytes sent 5000 (5000 a second)"}},
      {2.0,
       {"in 2.0 s", "rollbacks 3 (1.50 a second)", "depth average 2.00, largest 4", "bytes sent 5000 (2500 a second)"}},
      {300.0, {"18000 frames in 300.0 s", "rollbacks 3 (0.01 a second)", "bytes sent 5000 (17 a second)"}},
  };
  for (const Case& c : cases) {
    const std::string line = countersLine(figures(c.seconds));
    SCOPED_TRACE(line);
    for (const std::string& part : c.shown) EXPECT_NE(line.find(part), std::string::npos) << part;
    EXPECT_EQ(line.find("inf"), std::string::npos);
  }
}

// A join refused at once ends before its match begins: its counters say so without rates.
TEST(MatchCounters, AMatchThatNeverBeganPrintsNoRates) {
  quint16 closed = 0;
  {
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    closed = socket.localPort();
  }
  QTemporaryFile script;
  ASSERT_TRUE(script.open());
  script.write("frames 60\n");
  script.close();
  QProcess guest;
  guest.start(VANTORRA_SIM_PATH, {"--join", "127.0.0.1:" + QString::number(closed), script.fileName()});
  ASSERT_TRUE(guest.waitForFinished(20'000));
  const std::string err = guest.readAllStandardError().toStdString();
  EXPECT_EQ(guest.exitCode(), 4) << err;
  EXPECT_NE(err.find("bytes sent"), std::string::npos) << err;
  EXPECT_NE(err.find("(no rate: under a second of match)"), std::string::npos) << err;
  EXPECT_EQ(err.find("a second)"), std::string::npos) << err;
}

}  // namespace
}  // namespace vantorra::sim
