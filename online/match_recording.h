#pragma once

#include <cstdint>
#include <string>

#include "online/session.h"
#include "tape/writer.h"

namespace vantorra::online {

// An online match as a runner script, written the one way both doors write
// it: both players' keys and clicks at every confirmed frame, and the frames
// at which both players had acknowledged a result. In a match the next round
// starts only then, the game standing still meanwhile, so the script says
// `acknowledge later` first and `acknowledge` at those frames: the runner and
// the window's replay then play it to the same game, frame for frame.
class MatchRecording {
 public:
  // The next confirmed frame: they come in order from frame 0.
  void add(const ConfirmedFrame& frame);
  // How many frames are recorded (the game stands at the start of this one).
  std::int64_t frames() const { return frames_; }
  // The recording of every frame so far.
  std::string script() const;

 private:
  tape::Writer tape_;
  std::int64_t frames_ = 0;
};

}  // namespace vantorra::online
