/*
 * Gives each held key its own repeat schedule, counted from its press time. press and release keep
 * held_ in press order and return at most one action each; poll emits the due repeats earliest
 * first, then moves each key's count past any backlog. nextRepeatMs and repeatsDueBy must agree:
 * with a 500 ms delay and a 33333 µs interval, repeat 1 falls at 500 + 34 = 534 ms, and at 534 ms
 * repeatsDueBy counts 34000 / 33333 + 1 = 2 repeats due.
 */
#include "shell/input/held_key_repeater.h"

#include <algorithm>

namespace vantorra::shell {
namespace {

constexpr long kLongestDelayMs = 10'000;
constexpr long kLongestIntervalMs = 10'000;

}  // namespace

// Out-of-range values keep their defaults: a delay of 20000 stays 500 ms, an interval of 0 stays
// 30 a second, and 25 ms becomes 25000 µs.
RepeatTiming RepeatTiming::fromDesktop(bool repeats, long delayMs, long intervalMs) {
  RepeatTiming timing;
  timing.repeats = repeats;
  if (delayMs >= 0 && delayMs <= kLongestDelayMs) timing.delayMs = delayMs;
  if (intervalMs > 0 && intervalMs <= kLongestIntervalMs) timing.intervalUs = intervalMs * 1000;
  return timing;
}

HeldKeyRepeater::HeldKeyRepeater(RepeatTiming timing) : timing_(timing) {
  // A non-positive interval would divide by zero in repeatsDueBy.
  if (timing_.intervalUs <= 0) timing_.intervalUs = RepeatTiming::kDefaultIntervalUs;
  timing_.delayMs = std::max<std::int64_t>(timing_.delayMs, 0);
}

bool HeldKeyRepeater::isDown(int keyCode) const {
  return std::ranges::any_of(held_, [keyCode](const HeldKey& key) { return key.keyCode == keyCode; });
}

// Repeat n falls due delay + n intervals after the press, so the rate holds
// on average whatever the millisecond rounding.
std::int64_t HeldKeyRepeater::nextRepeatMs(const HeldKey& key) const {
  return key.pressedMs + timing_.delayMs + (key.repeatsSent * timing_.intervalUs + 999) / 1000;
}

std::int64_t HeldKeyRepeater::repeatsDueBy(const HeldKey& key, std::int64_t nowMs) const {
  const std::int64_t sinceDelay = nowMs - key.pressedMs - timing_.delayMs;
  // Repeat 0 falls at press plus delay, hence the + 1; the division rounds down, matching the
  // rounding up in nextRepeatMs.
  return sinceDelay < 0 ? 0 : sinceDelay * 1000 / timing_.intervalUs + 1;
}

std::optional<KeyAction> HeldKeyRepeater::press(int keyCode, int shift, std::int64_t nowMs) {
  const auto held = std::ranges::find(held_, keyCode, &HeldKey::keyCode);
  if (held != held_.end()) {
    held->shift = shift;  // the platform's repeat: the key's own schedule goes on
    return std::nullopt;
  }
  held_.push_back({keyCode, shift, nowMs});
  return KeyAction{true, keyCode, shift};
}

std::optional<KeyAction> HeldKeyRepeater::release(int keyCode, int shift) {
  const auto held = std::ranges::find(held_, keyCode, &HeldKey::keyCode);
  if (held == held_.end()) return std::nullopt;
  held_.erase(held);
  return KeyAction{false, keyCode, shift};
}

std::vector<KeyAction> HeldKeyRepeater::poll(std::int64_t nowMs) {
  std::vector<KeyAction> out;
  if (!timing_.repeats) return out;
  // Per-key count for this poll only. With a press at 0 and a poll at 1000, 16 repeats are due: 4
  // are sent and the count jumps to 16, so the next repeat falls at 1034.
  std::vector<int> sent(held_.size(), 0);
  for (;;) {
    std::optional<std::size_t> next;
    for (std::size_t i = 0; i < held_.size(); ++i) {
      const std::int64_t due = nextRepeatMs(held_[i]);
      // Ties go to the lower index, the key pressed earlier.
      if (sent[i] < kMostRepeatsPerPoll && due <= nowMs && (!next || due < nextRepeatMs(held_[*next]))) next = i;
    }
    if (!next) break;
    HeldKey& key = held_[*next];
    out.push_back({true, key.keyCode, key.shift});
    ++key.repeatsSent;
    ++sent[*next];
  }
  // After a stall the backlog is dropped, not raced through.
  for (HeldKey& key : held_) key.repeatsSent = std::max(key.repeatsSent, repeatsDueBy(key, nowMs));
  return out;
}

std::vector<KeyAction> HeldKeyRepeater::releaseAll() {
  std::vector<KeyAction> out;
  for (const HeldKey& key : held_) out.push_back({false, key.keyCode, key.shift});
  held_.clear();
  return out;
}

}  // namespace vantorra::shell
