/*
 * Turns a match tape into runs of frames, where each run's first frame carries the input gathered
 * before it and the rest carry none. inputAt finds a frame's input by binary search, so it relies
 * on runs_ being sorted by firstFrame. passTo keeps that order because frames_ only grows.
 */
#include "sim/match/match_script.h"

#include <algorithm>

#include "script/echo.h"
#include "tape/reader.h"

namespace vantorra::sim {

online::Input MatchScript::inputAt(long long frame) const {
  // Finds the first run starting after the frame; the run before it holds the frame. With runs at
  // 0 and 3, frame 4 falls in run 3 and gets empty input, while frame 3 gets run 3's input.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), frame,
                                      [](long long f, const Run& run) { return f < run.firstFrame; });
  if (after == runs_.begin()) return {};
  const Run& run = *std::prev(after);
  return frame == run.firstFrame ? run.input : online::Input{};
}

std::variant<MatchScript, std::string> readMatchScript(std::istream& in) {
  // The callback refuses any button name online::buttonNamed does not know, and the reason becomes
  // the read's error line.
  auto read = tape::readTape(in, tape::Door::Match, [](std::string_view button) -> std::optional<std::string> {
    if (online::buttonNamed(button)) return std::nullopt;
    return "no button " + script::echoed(button) + " can be clicked in an online match";
  });
  if (auto* refused = std::get_if<std::string>(&read)) return std::move(*refused);
  const tape::Tape& tape = std::get<tape::Tape>(read);
  MatchScript script;
  online::Input gathered;
  // Passes time to frame: the gathered input goes with the first of the frames.
  auto passTo = [&](long long frame) {
    // Entries on the current frame add to the same gathered input. Otherwise, with frames_ at 0,
    // passTo(5) pushes the run {0, gathered, 5} and moves frames_ to 5.
    if (frame <= script.frames_) return;
    script.runs_.push_back({script.frames_, gathered, frame - script.frames_});
    script.frames_ = frame;
    gathered = {};
  };
  for (const tape::Entry& entry : tape.entries) {
    passTo(entry.frame);
    switch (entry.kind) {
      case tape::Entry::Kind::KeyDown: gathered.keyDown(entry.keyCode); break;
      case tape::Entry::Kind::KeyUp: gathered.keyUp(entry.keyCode); break;
      case tape::Entry::Kind::Click: gathered.click(*online::buttonNamed(entry.button)); break;
      default: break;
    }
  }
  // Closes the run that reaches the tape's end frame.
  passTo(tape.endFrame);
  // Keys pressed after the last wait go with one more frame.
  if (!gathered.empty() || gathered.dropped > 0) passTo(script.frames_ + 1);
  return script;
}

}  // namespace vantorra::sim
