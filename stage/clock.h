#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vantorra::stage {

class Timer;

// Virtual time in units of 1/60000 s, so that both a millisecond and a window
// frame (1/60 s) are whole numbers of units. 64 bits last millions of years.
using VirtualTime = std::int64_t;
inline constexpr VirtualTime kUnitsPerMs = 60;
inline constexpr VirtualTime kUnitsPerFrame = 1000;

constexpr VirtualTime milliseconds(std::int64_t ms) { return ms * kUnitsPerMs; }

// Delivers timer ticks, one handler at a time, as virtual time advances in
// steps:
// - ticks falling due within one step run in order of due time, ties in the
//   timers' table order;
// - a timer ticks at most once per step; ticks it missed are dropped, never
//   queued up;
// - disabling a timer cancels its booked tick;
// - the next tick is booked before the handler runs, so a handler that
//   disables its own timer cancels it like any other disable.
//
// The timers are all known when the game is built and only a handful run at
// once, so their bookings, one per running timer, stay in a short array in
// order of due time: the next tick is always the first booking not yet
// delivered in the step, and nothing stale piles up. A timer that ticks is
// booked past the step's end at once; the step puts it in its place when done.
class Clock {
 public:
  Clock();
  VirtualTime now() const { return now_; }
  // Runs one step of the given length (0 or more units, ending before the end
  // of VirtualTime). Nothing happens while a tick runs or a step is held.
  void advance(VirtualTime step);
  // True while a tick handler runs.
  bool inTick() const { return running_ != nullptr; }

  // A handler that needs a person's answer holds the step: advance returns
  // once that handler is done, the step's later ticks not yet delivered, and
  // the clock stands still until resume runs the rest of the step.
  void hold() {
    held_ = true;
    deliverUntil_ = kBeforeAllTime;
  }
  bool held() const { return held_; }
  void resume();
  // The end of the held step, and whether a timer has ticked in it: a
  // snapshot taken while a step is held keeps both.
  VirtualTime heldStepEnd() const { return stepEnd_; }
  bool tickedInHeldStep(const Timer& timer) const;
  // After halt no further tick is delivered: the program has ended.
  void halt() {
    halted_ = true;
    deliverUntil_ = kBeforeAllTime;
  }
  bool halted() const { return halted_; }
  // For a snapshot being restored: every pending tick is dropped, then the
  // time, the end flag and a held step come back one by one, in any order;
  // the timers book their ticks anew.
  static constexpr VirtualTime kNoHeldStep = -1;
  void beginRestore();
  void restoreNow(VirtualTime now);
  void restoreHalted(bool halted);
  void restoreHeldStepEnd(VirtualTime heldStepEnd);

 private:
  friend class Timer;
  // Moved field by field: under AddressSanitizer a whole booking's copy is a
  // call. The timer keeps its interval.
  struct Booking {
    VirtualTime due;
    Timer* timer;
    int order;  // the timer's place in the table, so that ties need no look at it
  };
  // By due time, then the timers' places in the table.
  static bool before(const Booking& a, const Booking& b);
  static void move(const Booking& from, Booking& to);

  static constexpr VirtualTime kBeforeAllTime = std::numeric_limits<VirtualTime>::min();

  // Called by each timer as the game is built: the array never grows on a tick.
  void enroll() { queue_.reserve(queue_.capacity() + 1); }
  // Books the timer's next tick, replacing the one it had.
  void book(Timer& timer, VirtualTime due);
  void cancel(const Timer& timer);

  // Delivers the ticks due up to the step's end, until the step is held.
  void runDueTicks();
  void tick(Booking& booking);
  void settle();
  void sink(std::size_t at);
  // Ticks wait while the step is held or the clock halted.
  void deliverAfterRestore() { deliverUntil_ = held_ || halted_ ? kBeforeAllTime : stepEnd_; }
  std::vector<Booking>::iterator find(const Timer& timer);

  VirtualTime now_ = 0;
  VirtualTime stepEnd_ = 0;
  // Ticks due up to here are delivered: the step's end, or before all time
  // while the step is held or the clock halted.
  VirtualTime deliverUntil_ = kBeforeAllTime;
  std::uint64_t step_ = 0;
  // By due time, then table order; the last booking never falls due and
  // belongs to no timer.
  std::vector<Booking> queue_;
  // How many of the first bookings have ticked in this step: their next ticks
  // are booked but not yet in their places.
  std::size_t ticked_ = 0;
  Timer* running_ = nullptr;
  bool held_ = false;
  bool halted_ = false;
};

}  // namespace vantorra::stage
