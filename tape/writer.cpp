/*
 * Turns recording entries into runner-script lines. Each entry's line is preceded by a frames line
 * whenever the entry's frame lies past where the lines so far leave the game. Both add and note go
 * through line, which keeps frames_ in step. text then appends one last frames line up to the end
 * frame.
 */
#include "tape/writer.h"

#include "script/command.h"

namespace vantorra::tape {
namespace {

std::string framesLine(std::int64_t count) { return script::written(script::Frames{count}) + '\n'; }

}  // namespace

std::string written(const Entry& entry) {
  switch (entry.kind) {
    case Entry::Kind::KeyDown: return script::written(script::KeyDown{entry.keyCode});
    case Entry::Kind::KeyUp: return script::written(script::KeyUp{entry.keyCode});
    case Entry::Kind::Click: return script::written(script::Click{entry.button});
    case Entry::Kind::Acknowledge: return script::written(script::Acknowledge{});
    case Entry::Kind::ResultsWaitForRecording:
      return script::written(script::Acknowledge{script::Acknowledge::When::Later});
    // ResultsGoAtOnce leaves the switch so that it, like any value outside the enumeration,
    // reaches the AtOnce acknowledge line below.
    case Entry::Kind::ResultsGoAtOnce: break;
  }
  return script::written(script::Acknowledge{script::Acknowledge::When::AtOnce});
}

void Writer::line(std::int64_t frame, const std::string& text) {
  // A frame at or before frames_ adds no frames line, so the text lands at the current frame; e.g.
  // frames_ 10 and frame 14 write a frames line for 4 first.
  if (frame > frames_) lines_ += framesLine(frame - frames_);
  if (frame > frames_) frames_ = frame;
  lines_ += text;
  lines_ += '\n';
}

void Writer::add(std::int64_t frame, const Entry& entry) { line(frame, written(entry)); }

void Writer::add(std::int64_t frame, Entry::Kind kind, int keyCode, std::string_view button) {
  add(frame, Entry{frame, kind, keyCode, std::string(button)});
}

void Writer::note(std::int64_t frame, std::string_view text) { line(frame, script::comment(text)); }

// Returns a copy, so text can be called more than once and with different end frames without
// changing the writer.
std::string Writer::text(std::int64_t endFrame) const {
  return endFrame > frames_ ? lines_ + framesLine(endFrame - frames_) : lines_;
}

}  // namespace vantorra::tape
