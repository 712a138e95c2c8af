#include "stage/clock.h"

#include <algorithm>
#include <limits>

#include "stage/timer.h"

namespace vantorra::stage {
namespace {

constexpr VirtualTime kNever = std::numeric_limits<VirtualTime>::max();

// The first point of the timer's beat after stepEnd, from a due time on it:
// the ticks it missed in the step are dropped.
VirtualTime firstDueAfter(VirtualTime due, VirtualTime interval, VirtualTime stepEnd) {
  if (due > stepEnd) return due;
  return due + ((stepEnd - due) / interval + 1) * interval;
}

}  // namespace

Clock::Clock() : queue_{Booking{kNever, nullptr, std::numeric_limits<int>::max()}} {}

bool Clock::before(const Booking& a, const Booking& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; }

void Clock::advance(VirtualTime step) {
  // A step never starts inside a tick, nor while one is held.
  if (halted_ || held_ || running_ != nullptr || step < 0 || step >= kNever - now_) return;
  stepEnd_ = deliverUntil_ = now_ + step;
  ++step_;
  runDueTicks();
}

void Clock::resume() {
  if (!held_ || running_ != nullptr) return;
  held_ = false;
  if (!halted_) deliverUntil_ = stepEnd_;
  runDueTicks();
}

void Clock::runDueTicks() {
  while (queue_[ticked_].due <= deliverUntil_) tick(queue_[ticked_++]);
  settle();
  if (!halted_ && !held_) now_ = stepEnd_;
}

void Clock::tick(Booking& booking) {
  Timer& timer = *booking.timer;
  now_ = booking.due;  // ticks come in order, and none is booked before now
  timer.lastStep_ = step_;
  // The next tick is booked before the handler runs, on the first point of
  // the beat after this step.
  booking.due = timer.due_ = firstDueAfter(booking.due + timer.interval_, timer.interval_, stepEnd_);
  running_ = &timer;
  if (timer.onTick) timer.onTick();
  running_ = nullptr;
}

// Moves the bookings of the timers that have ticked in this step to their places.
void Clock::settle() {
  for (; ticked_ > 0; --ticked_) {
    if (before(queue_[ticked_], queue_[ticked_ - 1])) sink(ticked_ - 1);
  }
}

void Clock::sink(std::size_t at) {
  const Booking booking{queue_[at].due, queue_[at].timer, queue_[at].order};
  for (; before(queue_[at + 1], booking); ++at) move(queue_[at + 1], queue_[at]);
  move(booking, queue_[at]);
}

void Clock::move(const Booking& from, Booking& to) {
  to.due = from.due;
  to.timer = from.timer;
  to.order = from.order;
}

void Clock::book(Timer& timer, VirtualTime due) {
  settle();
  // A timer that has ticked in this step waits for the next one.
  if (timer.lastStep_ == step_) due = firstDueAfter(due, timer.interval_, stepEnd_);
  timer.due_ = due;
  const auto old = find(timer);
  if (old != queue_.end() - 1) queue_.erase(old);
  const Booking booking{due, &timer, timer.order_};
  queue_.insert(std::upper_bound(queue_.begin(), queue_.end(), booking, before), booking);
}

void Clock::cancel(const Timer& timer) {
  settle();
  const auto old = find(timer);
  if (old != queue_.end() - 1) queue_.erase(old);
}

std::vector<Clock::Booking>::iterator Clock::find(const Timer& timer) {
  return std::find_if(queue_.begin(), queue_.end() - 1, [&timer](const Booking& b) { return b.timer == &timer; });
}

bool Clock::tickedInHeldStep(const Timer& timer) const { return held_ && timer.lastStep_ == step_; }

void Clock::beginRestore() {
  queue_.erase(queue_.begin(), queue_.end() - 1);
  ticked_ = 0;
  held_ = false;
  stepEnd_ = now_;
  // A held step comes back as a step of its own: no timer has ticked in it
  // until the timers say so.
  ++step_;
}

void Clock::restoreNow(VirtualTime now) {
  now_ = now;
  if (!held_) stepEnd_ = now;
  deliverAfterRestore();
}

void Clock::restoreHalted(bool halted) {
  halted_ = halted;
  deliverAfterRestore();
}

void Clock::restoreHeldStepEnd(VirtualTime heldStepEnd) {
  held_ = heldStepEnd != kNoHeldStep;
  stepEnd_ = held_ ? heldStepEnd : now_;
  deliverAfterRestore();
}

}  // namespace vantorra::stage
