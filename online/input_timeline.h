#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "online/frame_input.h"
#include "online/input.h"
#include "online/session_types.h"

namespace vantorra::online {

// Both players' inputs frame by frame. The local player's are set a few
// frames ahead (the input delay); the other player's arrive in order, and
// until a frame's has arrived it is predicted as "nothing new happened". A
// frame is confirmed once both are known. Keys are the players' own.
class InputTimeline {
 public:
  // From the oldest frame a rollback or a checksum reads to as far as a peer may run ahead.
  static constexpr int kFramesKept = 128;

  explicit InputTimeline(Player local) : local_(local) {}

  Player localPlayer() const { return local_; }
  Player remotePlayer() const { return local_ == Player::One ? Player::Two : Player::One; }

  // What the local player did in one frame of the window waits here until it
  // is set to a frame. Returns the events dropped: past the most an input holds.
  int hold(const Input& local);
  // Sets the local inputs of every frame up to current + delay: what waits
  // plays in that last one, the frames before it (when the delay grew) with nothing.
  void schedule(std::int64_t current, int delay);
  // The other player's inputs, the first for firstFrame, in its own keys.
  // Frames known already are skipped; a gap (a later packet repeats it) or a
  // frame further ahead than any peer can run stops the run. A click of Exit
  // stops it too and returns false: the other player left.
  bool receive(std::int64_t firstFrame, const std::vector<Input>& inputs, std::int64_t current);

  // The local player's input for a frame it is set for.
  const Input& local(std::int64_t frame) const { return localInputs_[slot(frame)]; }
  // The other player's, or the prediction (nothing new) while it is unknown.
  const Input& remote(std::int64_t frame) const;
  const Input& player1(std::int64_t frame) const { return local_ == Player::One ? local(frame) : remote(frame); }
  const Input& player2(std::int64_t frame) const { return local_ == Player::One ? remote(frame) : local(frame); }

  // Local inputs are set for the frames before this one.
  std::int64_t localScheduled() const { return localScheduled_; }
  // The other player's inputs are known for the frames before this one.
  std::int64_t remoteReceived() const { return remoteReceived_; }
  // The first frame already played whose prediction proved wrong, or -1; forgotten once taken.
  std::int64_t takeMispredicted();

  // What playing a frame did beyond the stage, for its confirmation.
  void played(std::int64_t frame, const FrameOutcome& outcome) { outcomes_[slot(frame)] = outcome; }
  // A played frame both inputs of which are known, as a recording keeps it:
  // clicks that found their screen hidden are left out.
  ConfirmedFrame confirmed(std::int64_t frame) const;

 private:
  static std::size_t slot(std::int64_t frame) { return static_cast<std::size_t>(frame % kFramesKept); }

  Player local_;
  std::array<Input, kFramesKept> localInputs_{};
  std::array<Input, kFramesKept> remoteInputs_{};
  std::array<FrameOutcome, kFramesKept> outcomes_{};
  std::int64_t localScheduled_ = 0;
  std::int64_t remoteReceived_ = 0;
  std::int64_t firstMispredicted_ = -1;
  Input held_;
};

}  // namespace vantorra::online
