#include "shell/host/host_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

namespace vantorra::shell::testing {
namespace {

// The frames that come while the event loop runs for the given time.
int framesWithin(const int& counted, int ms) {
  const int before = counted;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  return counted - before;
}

// Sixty frames a second, a few while a result waits, and sixty again once it is closed.
TEST(HostLoop, FramesComeSeldomWhileWaitingAndSixtyASecondOtherwise) {
  int counted = 0;
  HostLoop loop([&counted] { ++counted; });
  loop.start();
  EXPECT_GE(framesWithin(counted, 600), 10);
  loop.setWaiting(true);
  EXPECT_LE(framesWithin(counted, 600), 4);
  loop.setWaiting(false);
  EXPECT_GE(framesWithin(counted, 600), 10);
}

}  // namespace
}  // namespace vantorra::shell::testing
