#pragma once

#include <cstdint>
#include <string>

#include "stage/clock.h"
#include "stage/object.h"
#include "stage/tick_handler.h"

namespace vantorra::stage {

// An invisible object that ticks every Interval milliseconds while enabled.
// The first tick comes one interval after enabling; disabling cancels the
// pending tick. Enabling a timer that already runs changes nothing.
class Timer : public Object {
 public:
  static constexpr Kind kKind = Kind::Timer;
  Timer(Screen& screen, std::string name, int intervalMs, bool enabledAtLoad, int order, Clock& clock);

  int interval() const { return intervalMs_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int order() const { return order_; }

  // Called by the screen when it loads: a timer enabled by then starts running.
  void startWithScreen();

  // When the pending tick falls due, or kNotScheduled when none is pending
  // (disabled, or its screen not loaded yet).
  static constexpr VirtualTime kNotScheduled = -1;
  VirtualTime due() const;
  // For a snapshot being restored, after the clock has dropped every pending
  // tick: the flag first, as the due time books a tick only for a running
  // timer. A timer that had ticked in a held step does not tick again in it.
  void restoreEnabled(bool enabled) { enabled_ = enabled; }
  void restoreTickedInHeldStep(bool ticked);
  void restoreDue(VirtualTime due);

  TickHandler onTick;

 private:
  friend class Clock;

  int intervalMs_;
  VirtualTime interval_;  // in the clock's units
  int order_;
  Clock& clock_;
  bool enabled_;
  std::uint64_t lastStep_ = 0;  // the clock's step it last ticked in
  VirtualTime due_ = 0;         // of the tick booked last
};

}  // namespace vantorra::stage
