/*
 * Tracks local input gathered between frames, local inputs scheduled delay frames ahead, remote
 * inputs received in order, and the earliest frame whose prediction proved wrong, all in ring
 * buffers indexed by slot(). hold() gathers, schedule() moves what was gathered onto a future
 * frame, receive() accepts the peer's inputs only in unbroken order, and confirmed() pairs a
 * frame's inputs with its outcome.
 */
#include "online/input_timeline.h"

#include <utility>

namespace vantorra::online {

namespace {

// What remote() gives for frames not yet received: the prediction that the peer did nothing.
const Input kNothingNew;

// The input without the events whose bits are set.
Input without(const Input& input, std::uint16_t events) {
  if (events == 0) return input;
  Input kept;
  kept.acknowledged = input.acknowledged;
  for (int i = 0; i < input.count; ++i) {
    // Surviving events keep their order, and add() cannot overflow since they are no more than the
    // input had.
    if (!(events & (1u << i))) kept.add(input.events[static_cast<std::size_t>(i)]);
  }
  return kept;
}

}  // namespace

int InputTimeline::hold(const Input& local) {
  int dropped = 0;
  // Events beyond the held input's room are dropped and counted in the return value.
  for (int i = 0; i < local.count; ++i) dropped += held_.add(local.events[static_cast<std::size_t>(i)]) ? 0 : 1;
  held_.acknowledged = held_.acknowledged || local.acknowledged;
  return dropped;
}

void InputTimeline::schedule(std::int64_t current, int delay) {
  // Fills every frame from localScheduled_ to current + delay; only the last gets the held input,
  // earlier ones get an empty input. Example: localScheduled_ 10, current 8, delay 3: frame 10
  // empty, 11 takes the held input. Already past that, nothing changes and the input stays held.
  for (; localScheduled_ <= current + delay; ++localScheduled_) {
    Input& scheduled = localInputs_[slot(localScheduled_)];
    scheduled = Input{};
    if (localScheduled_ == current + delay) {
      scheduled = toPlayerKeys(local_, held_);
      // dropped never travels, so it is reset before the input is sent.
      scheduled.dropped = 0;
      held_ = Input{};
    }
  }
}

bool InputTimeline::receive(std::int64_t firstFrame, const std::vector<Input>& inputs, std::int64_t current) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::int64_t f = firstFrame + static_cast<std::int64_t>(i);
    if (f < remoteReceived_) continue;          // known already
    if (f > remoteReceived_) break;             // a gap: a later packet repeats it
    // Keeps writes within half the ring ahead of the current frame.
    if (f >= current + kFramesKept / 2) break;  // further ahead than any peer can run
    const Input input = toPlayerKeys(remotePlayer(), inputs[i]);
    // An Exit click is not stored and stops the reading; the caller learns of it from false.
    if (input.clicked(Button::Exit)) return false;
    remoteInputs_[slot(f)] = input;
    ++remoteReceived_;
    // The prediction was that nothing new happened.
    if (f < current && !(input == Input{}) && (firstMispredicted_ < 0 || f < firstMispredicted_)) {
      // Only the earliest mispredicted past frame is kept, so a rollback starts there.
      firstMispredicted_ = f;
    }
  }
  return true;
}

const Input& InputTimeline::remote(std::int64_t frame) const {
  return frame < remoteReceived_ ? remoteInputs_[slot(frame)] : kNothingNew;
}

// Gives the earliest mispredicted frame, or -1, and resets it so each is handed out once.
std::int64_t InputTimeline::takeMispredicted() { return std::exchange(firstMispredicted_, -1); }

ConfirmedFrame InputTimeline::confirmed(std::int64_t frame) const {
  // Clicks the game did not hear are removed, so the confirmed inputs show only what took effect.
  const FrameOutcome& outcome = outcomes_[slot(frame)];
  return {frame, without(player1(frame), outcome.unheardClicks[0]), without(player2(frame), outcome.unheardClicks[1]),
          outcome.acknowledged};
}

}  // namespace vantorra::online
