/*
 * A self-pipe: the signal handler writes one byte to a non-blocking pipe, and a QSocketNotifier on
 * the read end drains it in the event loop and calls onStop. The constructor builds the pipe and
 * notifier before installing the handlers. The destructor restores default handling first, so no
 * signal writes to a closed pipe. pipeEnds is file-wide, shared by the handler and the one
 * instance.
 */
#include "net/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace vantorra::net {
namespace {

constexpr std::array kStopSignals{SIGTERM, SIGINT};
// The pipe from the handler to the event loop: read end, write end.
int pipeEnds[2] = {-1, -1};

extern "C" void onStopSignal(int) {
  // errno is restored because write may change it under the interrupted code.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);  // a full pipe has one waiting already
  errno = saved;
}

void setHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal resume instead of failing.
  action.sa_flags = SA_RESTART;
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void closePipe() {
  for (int& end : pipeEnds) {
    if (end >= 0) close(end);
    end = -1;
  }
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so several signals make one onStop.
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (onStop_) onStop_();
  });
  setHandler(onStopSignal);
}

StopSignals::~StopSignals() {
  if (!notifier_) return;
  setHandler(SIG_DFL);
  notifier_.reset();
  closePipe();
}

}  // namespace vantorra::net
