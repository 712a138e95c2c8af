#pragma once

#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "online/input.h"

namespace vantorra::sim {

// A script as one player's part of an online match: what the local player
// does, frame by frame. Key and click lines gather into the input of the next
// frame; `frames N` and `wait MS` pass whole frames of 1/60 s. Lines that would
// reach into the game (set, rnd, expect, save...) play no part in a match:
// the two machines must feed their games nothing but the same inputs.
class MatchScript {
 public:
  struct Run {
    long long firstFrame = 0;
    online::Input input;  // what the run's first frame carries; the others carry nothing
    long long frames = 1;
  };

  const std::vector<Run>& runs() const { return runs_; }
  // How many frames the script plays.
  long long frames() const { return frames_; }
  // The input of a frame (counted from 0): empty past the script's end.
  online::Input inputAt(long long frame) const;

  friend std::variant<MatchScript, std::string> readMatchScript(std::istream& in);

 private:
  std::vector<Run> runs_;
  long long frames_ = 0;
};

// The script read, or the one line saying why not ("line 3: ...").
std::variant<MatchScript, std::string> readMatchScript(std::istream& in);

}  // namespace vantorra::sim
