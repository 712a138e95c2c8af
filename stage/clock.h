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
  // Runs one step of the given length (0 or more units).
  void advance(VirtualTime step);
  // True while a tick handler runs (and so while it waits in the message box).
  bool inTick() const { return running_ != nullptr; }
  // After halt no further tick is delivered: the program has ended.
  void halt() { halted_ = true; }
  bool halted() const { return halted_; }
  // For a snapshot being restored: the time and end flag come back and every
  // pending tick is dropped; the timers then book theirs anew.
  void restore(VirtualTime now, bool halted);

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

  VirtualTime now_ = 0;
  std::uint64_t step_ = 0;
  std::vector<Entry> heap_;
  Timer* running_ = nullptr;
  bool halted_ = false;
};

}  // namespace vantorra::stage
