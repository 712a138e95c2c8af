#include "online/match_recording.h"

#include "script/command.h"

namespace vantorra::online {
namespace {

tape::Entry entryOf(std::int64_t frame, const Event& event) {
  switch (event.kind) {
    case Event::Kind::KeyDown: return {frame, tape::Entry::Kind::KeyDown, event.value};
    case Event::Kind::KeyUp: return {frame, tape::Entry::Kind::KeyUp, event.value};
    case Event::Kind::Click: break;
  }
  return {frame, tape::Entry::Kind::Click, 0, std::string(objectName(static_cast<Button>(event.value)))};
}

}  // namespace

void MatchRecording::add(const ConfirmedFrame& frame) {
  // A frame's lines come before the step that plays it, in the order the session plays them:
  // the acknowledgement (the round's reset and the rest of the held step), then Player 1, then Player 2.
  if (frame.acknowledged) tape_.add(frames_, tape::Entry::Kind::Acknowledge);
  for (const Input* input : {&frame.player1, &frame.player2}) {
    for (int i = 0; i < input->count; ++i) tape_.add(frames_, entryOf(frames_, input->events[i]));
  }
  ++frames_;
}

std::string MatchRecording::script() const {
  return script::comment(
             "A Vantorra online match: both players' keys and clicks at every confirmed frame, in window "
             "frames of 1/60 s.") +
         '\n' + script::comment("Headless: vantorra-sim FILE; in the window: vantorra --replay FILE") + '\n' +
         tape::written({0, tape::Entry::Kind::ResultsWaitForRecording}) + '\n' + tape_.text(frames_) +
         script::comment("the match up to frame " + std::to_string(frames_)) + '\n';
}

}  // namespace vantorra::online
