#include "stage/clock.h"

#include <algorithm>

#include "stage/timer.h"

namespace vantorra::stage {
namespace {

// The heap keeps the earliest due time on top, ties broken by table order.
bool later(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.order > b.order;
}

// The first due time after stepEnd on the timer's beat: missed ticks are dropped.
VirtualTime firstDueAfter(VirtualTime due, VirtualTime interval, VirtualTime stepEnd) {
  if (due > stepEnd) return due;
  return due + ((stepEnd - due) / interval + 1) * interval;
}

}  // namespace

void Clock::push(const Entry& entry) {
  heap_.push_back(entry);
  std::push_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
}

Clock::Entry Clock::pop() {
  std::pop_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
  Entry entry = heap_.back();
  heap_.pop_back();
  return entry;
}

void Clock::schedule(Timer& timer, VirtualTime due) {
  timer.due_ = due;
  push(Entry{due, timer.order_, &timer, timer.generation_});
}

void Clock::restore(VirtualTime now, bool halted, VirtualTime heldStepEnd) {
  now_ = now;
  halted_ = halted;
  heap_.clear();
  held_ = heldStepEnd != kNoHeldStep;
  // A held step comes back as a step of its own: no timer has ticked in it
  // until the timers say so.
  stepEnd_ = held_ ? heldStepEnd : now;
  ++step_;
}

bool Clock::tickedInHeldStep(const Timer& timer) const { return held_ && timer.lastStep_ == step_; }

void Clock::advance(VirtualTime step) {
  // A step never starts inside a tick, nor while one is held.
  if (halted_ || held_ || running_ != nullptr || step < 0) return;
  stepEnd_ = now_ + step;
  ++step_;
  runDueTicks();
}

void Clock::resume() {
  if (!held_ || running_ != nullptr) return;
  held_ = false;
  runDueTicks();
}

void Clock::runDueTicks() {
  const VirtualTime stepEnd = stepEnd_;
  while (!halted_ && !held_ && !heap_.empty() && heap_.front().due <= stepEnd) {
    const Entry entry = pop();
    Timer& timer = *entry.timer;
    if (entry.generation != timer.generation_ || !timer.enabled_) continue;  // cancelled
    const VirtualTime interval = milliseconds(timer.intervalMs_);
    if (timer.lastStep_ == step_) {
      schedule(timer, firstDueAfter(entry.due, interval, stepEnd));
      continue;
    }
    now_ = std::max(now_, entry.due);
    timer.lastStep_ = step_;
    // The next tick is booked before the handler runs, so a handler that
    // disables its own timer cancels it like any other disable.
    schedule(timer, entry.due + interval);
    running_ = &timer;
    if (timer.onTick) timer.onTick();
    running_ = nullptr;
  }
  if (!halted_ && !held_) now_ = stepEnd;
}

}  // namespace vantorra::stage
