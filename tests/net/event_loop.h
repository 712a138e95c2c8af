#pragma once

// The Qt event loop of the network tests: one application for the whole test
// program (Qt allows one, and the test files share a process when the binary
// runs whole), and waiting on it for a condition.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

namespace vantorra::net_testing {

inline QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "vantorra_net_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until the condition holds or ms have passed: whether it holds.
inline bool eventually(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

}  // namespace vantorra::net_testing
