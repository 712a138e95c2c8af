/*
 * Keeps a timer's enabled flag and its booked tick in step with the clock. Enabling books a tick
 * one interval ahead, and disabling cancels it. The restore methods rebuild that state from a
 * snapshot.
 */
#include "stage/timer.h"

#include "stage/screen.h"

namespace vantorra::stage {

Timer::Timer(Screen& screen, std::string name, int intervalMs, bool enabledAtLoad, int order, Clock& clock)
    : Object(screen, std::move(name), Kind::Timer, Bounds{}, false),
      intervalMs_(intervalMs),
      interval_(milliseconds(intervalMs)),
      order_(order),
      clock_(clock),
      enabled_(enabledAtLoad) {
  clock_.enroll();
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled_) {
    clock_.cancel(*this);
  } else if (screen().loaded()) {  // a screen not loaded yet has no running timers: the flag waits for the load
    clock_.book(*this, clock_.now() + milliseconds(intervalMs_));
  }
}

void Timer::startWithScreen() {
  if (enabled_) clock_.book(*this, clock_.now() + milliseconds(intervalMs_));
}

VirtualTime Timer::due() const { return enabled_ && screen().loaded() ? due_ : kNotScheduled; }

void Timer::restoreTickedInHeldStep(bool ticked) { lastStep_ = ticked ? clock_.step_ : 0; }

void Timer::restoreDue(VirtualTime due) {
  // Cancelling first lets a restored due time replace any booking, and it leaves a disabled timer,
  // or one restored with kNotScheduled, unbooked.
  clock_.cancel(*this);
  if (enabled_ && due != kNotScheduled) clock_.book(*this, due);
}

}  // namespace vantorra::stage
