#include "portmap/releases.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace vantorra::portmap::releases {
namespace {

struct Pending {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::chrono::milliseconds exitBound{0};
  bool waitsAtExit = false;
};

// Never destroyed: a thread still giving a port back when the program's statics go away still finds it.
Pending& pending() {
  static Pending* const shared = new Pending;
  return *shared;
}

// The program is ending already, by its own choice or a stop signal's: a stop signal now (timeout sends
// one to the program and one to its group, a player presses Ctrl+C twice) would end it before the port is
// back, with a killed program's status. One it does not handle itself any more is ignored while it waits.
void ignoreStopSignals() {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) std::signal(signal, SIG_IGN);
  }
}

void waitAsTheProgramEnds() {
  Pending& p = pending();
  std::chrono::milliseconds bound;
  {
    const std::lock_guard lock(p.mutex);
    if (p.count == 0) return;
    bound = p.exitBound;
  }
  ignoreStopSignals();
  waitForAll(bound);
}

}  // namespace

void started() {
  const std::lock_guard lock(pending().mutex);
  ++pending().count;
}

void finished() {
  Pending& p = pending();
  {
    const std::lock_guard lock(p.mutex);
    --p.count;
  }
  p.changed.notify_all();
}

bool waitForAll(std::chrono::milliseconds bound) {
  Pending& p = pending();
  std::unique_lock lock(p.mutex);
  return p.changed.wait_for(lock, bound, [&] { return p.count == 0; });
}

void waitAtExit(std::chrono::milliseconds bound) {
  Pending& p = pending();
  const std::lock_guard lock(p.mutex);
  p.exitBound = std::max(p.exitBound, bound);
  if (p.waitsAtExit) return;
  p.waitsAtExit = true;
  std::atexit(waitAsTheProgramEnds);
}

}  // namespace vantorra::portmap::releases
