#pragma once

#include <cstdint>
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
// steps. Ticks falling due within one step run in order of due time, ties in
// the timers' table order. A timer ticks at most once per step; ticks it
// missed are dropped, never queued up.
class Clock {
 public:
  VirtualTime now() const { return now_; }
  // Runs one step of the given length (0 or more units). Nothing happens
  // while a tick runs or a step is held.
  void advance(VirtualTime step);
  // True while a tick handler runs.
  bool inTick() const { return running_ != nullptr; }

  // A handler that needs a person's answer holds the step: advance returns
  // once that handler is done, the step's later ticks not yet delivered, and
  // the clock stands still until resume runs the rest of the step.
  void hold() { held_ = true; }
  bool held() const { return held_; }
  void resume();
  // The end of the held step, and whether a timer has ticked in it: a
  // snapshot taken while a step is held keeps both.
  VirtualTime heldStepEnd() const { return stepEnd_; }
  bool tickedInHeldStep(const Timer& timer) const;
  // After halt no further tick is delivered: the program has ended.
  void halt() { halted_ = true; }
  bool halted() const { return halted_; }
  // For a snapshot being restored: the time, the end flag and a held step come
  // back and every pending tick is dropped; the timers then book theirs anew.
  static constexpr VirtualTime kNoHeldStep = -1;
  void restore(VirtualTime now, bool halted, VirtualTime heldStepEnd = kNoHeldStep);

 private:
  friend class Timer;
  struct Entry {
    VirtualTime due;
    int order;
    Timer* timer;
    std::uint32_t generation;
  };
  void schedule(Timer& timer, VirtualTime due);
  void push(const Entry& entry);
  Entry pop();
  // Delivers the ticks due up to the step's end, until the step is held.
  void runDueTicks();

  VirtualTime now_ = 0;
  std::uint64_t step_ = 0;
  VirtualTime stepEnd_ = 0;
  bool held_ = false;
  std::vector<Entry> heap_;
  Timer* running_ = nullptr;
  bool halted_ = false;
};

}  // namespace vantorra::stage
