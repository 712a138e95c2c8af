#include "net/stop_signals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <csignal>

#include "shell/host/shell.h"

namespace vantorra::shell {
namespace {

bool processUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Each signal reaches the event loop, not the handler's own moment, and the
// program goes on to end as the close box ends it.
TEST(StopSignals, SigtermAndSigintEndTheGameThroughTheEventLoop) {
  for (int signal : {SIGTERM, SIGINT}) {
    Shell shell;
    shell.start();
    const net::StopSignals stopSignals([&shell] { shell.close(); });
    ASSERT_TRUE(stopSignals.watching());
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_FALSE(shell.game().stage().ended()) << signal;  // nothing happens inside the handler
    ASSERT_TRUE(processUntil([&] { return shell.game().stage().ended(); })) << signal;
    EXPECT_FALSE(shell.fightWindow().isVisible()) << signal;
  }
}

TEST(StopSignals, ManySignalsAtOnceStopOnceAndTheNextWatcherHearsItsOwn) {
  int stops = 0;
  {
    const net::StopSignals stopSignals([&stops] { ++stops; });
    for (int i = 0; i < 100; ++i) std::raise(SIGTERM);
    processUntil([&] { return stops > 0; });
    processUntil([] { return false; });
  }
  EXPECT_EQ(stops, 1);
  int later = 0;
  const net::StopSignals again([&later] { ++later; });
  std::raise(SIGINT);
  EXPECT_TRUE(processUntil([&] { return later == 1; }));
  EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace vantorra::shell
