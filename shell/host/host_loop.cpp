#include "shell/host/host_loop.h"

namespace vantorra::shell {
namespace {

constexpr int kFrameMs = 16;  // the steps themselves follow the real clock, 1/60 s each
constexpr int kWaitingFrameMs = 250;

}  // namespace

HostLoop::HostLoop(std::function<void()> onFrame) {
  clock_.start();
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(kFrameMs);
  frameTimer_.callOnTimeout(std::move(onFrame));
}

void HostLoop::start() {
  pacer_ = FramePacer(clock_.nsecsElapsed());
  frameTimer_.start();
}

void HostLoop::setWaiting(bool waiting) {
  const int interval = waiting ? kWaitingFrameMs : kFrameMs;
  if (interval == frameTimer_.interval()) return;
  frameTimer_.setInterval(interval);  // a running timer starts its new interval now
}

}  // namespace vantorra::shell
