#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "shell/host/frame_pacer.h"

namespace vantorra::shell {

// The real clock and the frames: about every 1/60 s it calls onFrame, which
// asks how many whole steps of the virtual clock real time requires.
class HostLoop {
 public:
  explicit HostLoop(std::function<void()> onFrame);
  ~HostLoop() { stop(); }

  // Frames start now; the virtual clock owes nothing for the time before.
  void start();
  void stop() { frameTimer_.stop(); }
  // While no time passes for the game (a result waits), frames come a few
  // times a second instead of sixty; back to sixty at once when it goes on.
  void setWaiting(bool waiting);

  // The steps due now (at most a few; a backlog is dropped).
  int stepsDue() { return pacer_.stepsDue(clock_.nsecsElapsed()); }
  // The virtual clock stood still until now: nothing is owed for that time.
  void standStill() { pacer_.standStill(clock_.nsecsElapsed()); }
  // Real time since the host was made, for the keys.
  const QElapsedTimer& clock() const { return clock_; }

 private:
  QElapsedTimer clock_;
  FramePacer pacer_;
  QTimer frameTimer_;
};

}  // namespace vantorra::shell
