#include "shell/host/host_loop.h"

namespace vantorra::shell {
namespace {

constexpr int kFrameMs = 16;  // the steps themselves follow the real clock, 1/60 s each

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

}  // namespace vantorra::shell
