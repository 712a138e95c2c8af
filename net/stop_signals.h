#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vantorra::net {

// SIGTERM and SIGINT end either door's program through its event loop (the
// window as its close box does, the runner's match as its end does), so that
// every file is whole and every router's port given back when the program
// ends: the signal handler only writes a byte to a pipe, and the event loop
// reads it and calls onStop.
// One at a time; the signals' default handling comes back when it goes.
class StopSignals {
 public:
  explicit StopSignals(std::function<void()> onStop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // False when the pipe or the handlers could not be set up (the signals then end the program at once).
  bool watching() const { return notifier_ != nullptr; }

 private:
  std::function<void()> onStop_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vantorra::net
