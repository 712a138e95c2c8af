#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tape/tape.h"

namespace vantorra::tape {

// Writes a recording's frames as a runner script: each frame's lines after a
// `frames N` line that brings the game to it. What a frame received comes
// before the step that plays it, so the runner, the window's replay and the
// match all play the lines back at the frame they were written at.
class Writer {
 public:
  // What the game received before the step to frame + 1; frames never go back.
  void add(std::int64_t frame, const Entry& entry);
  void add(std::int64_t frame, Entry::Kind kind, int keyCode = 0, std::string_view button = {});
  // A comment line at the frame.
  void note(std::int64_t frame, std::string_view text);
  // Every line so far, and frames up to endFrame.
  std::string text(std::int64_t endFrame) const;
  bool empty() const { return lines_.empty(); }

 private:
  void line(std::int64_t frame, const std::string& text);

  std::string lines_;
  std::int64_t frames_ = 0;  // where the lines so far leave the game
};

// The line an entry is written as ("keydown 39", "click HumanHuman", "acknowledge later").
std::string written(const Entry& entry);

}  // namespace vantorra::tape
