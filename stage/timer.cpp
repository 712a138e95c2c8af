#include "stage/timer.h"

#include "stage/screen.h"

namespace vantorra::stage {

Timer::Timer(Screen& screen, std::string name, int intervalMs, bool enabledAtLoad, int order, Clock& clock)
    : Object(screen, std::move(name), Kind::Timer, Bounds{}, false),
      intervalMs_(intervalMs),
      order_(order),
      clock_(clock),
      enabled_(enabledAtLoad) {}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  ++generation_;
  // A screen that is not loaded yet has no running timers: the flag waits for the load.
  if (enabled_ && screen().loaded()) clock_.schedule(*this, clock_.now() + milliseconds(intervalMs_));
}

void Timer::startWithScreen() {
  if (!enabled_) return;
  ++generation_;
  clock_.schedule(*this, clock_.now() + milliseconds(intervalMs_));
}

VirtualTime Timer::due() const { return enabled_ && screen().loaded() ? due_ : kNotScheduled; }

void Timer::restore(bool enabled, VirtualTime due, bool tickedInHeldStep) {
  enabled_ = enabled;
  ++generation_;
  lastStep_ = tickedInHeldStep ? clock_.step_ : 0;
  if (enabled_ && due != kNotScheduled) clock_.schedule(*this, due);
}

}  // namespace vantorra::stage
