#include "shell/session/session_recorder.h"

#include <algorithm>

#include "script/command.h"

namespace vantorra::shell {

void SessionRecorder::add(stage::VirtualTime at, std::string line) { entries_.push_back({at, std::move(line)}); }

void SessionRecorder::keyDown(stage::VirtualTime at, int keyCode) {
  add(at, script::written(script::KeyDown{keyCode}));
}

void SessionRecorder::keyUp(stage::VirtualTime at, int keyCode) { add(at, script::written(script::KeyUp{keyCode})); }

void SessionRecorder::click(stage::VirtualTime at, std::string_view button) {
  add(at, script::written(script::Click{std::string(button)}));
}

void SessionRecorder::roundStarted(stage::VirtualTime at) {
  ++rounds_;
  add(at, script::comment("round " + std::to_string(rounds_) + " starts"));
}

std::string SessionRecorder::script(stage::VirtualTime end) const {
  std::string text =
      script::comment("A Vantorra recording: every key and click since launch, in window frames of 1/60 s.") + '\n' +
      script::comment("Headless: vantorra-sim FILE; in the window: vantorra --replay FILE") + '\n';
  // The window moves the clock in whole frames and hands input over between them.
  stage::VirtualTime frames = 0;
  auto framesTo = [&](stage::VirtualTime at) {
    const stage::VirtualTime target = at / stage::kUnitsPerFrame;
    if (target > frames) text += script::written(script::Frames{target - frames}) + '\n';
    frames = std::max(frames, target);
  };
  for (const Entry& entry : entries_) {
    if (entry.at > end) break;
    framesTo(entry.at);
    text += entry.line + '\n';
  }
  framesTo(end);
  text += script::comment("the result of round " + std::to_string(rounds_)) + '\n';
  return text;
}

}  // namespace vantorra::shell
