#include "online/match_recording.h"

#include "script/command.h"

namespace vantorra::online {
namespace {

script::Command commandOf(const Event& event) {
  switch (event.kind) {
    case Event::Kind::KeyDown: return script::KeyDown{event.value};
    case Event::Kind::KeyUp: return script::KeyUp{event.value};
    case Event::Kind::Click: break;
  }
  return script::Click{std::string(objectName(static_cast<Button>(event.value)))};
}

}  // namespace

void MatchRecording::add(const ConfirmedFrame& frame) {
  // A frame's lines come before the step that plays it, in the order the session plays them:
  // the acknowledgement (the round's reset and the rest of the held step), then Player 1, then Player 2.
  std::string lines;
  if (frame.acknowledged) lines += script::written(script::Acknowledge{}) + '\n';
  for (const Input* input : {&frame.player1, &frame.player2}) {
    for (int i = 0; i < input->count; ++i) lines += script::written(commandOf(input->events[i])) + '\n';
  }
  if (!lines.empty() && unwritten_ > 0) {
    lines_ += script::written(script::Frames{unwritten_}) + '\n';
    unwritten_ = 0;
  }
  lines_ += lines;
  ++unwritten_;
  ++frames_;
}

std::string MatchRecording::script() const {
  std::string text = script::comment(
                         "A Vantorra online match: both players' keys and clicks at every confirmed frame, in window "
                         "frames of 1/60 s.") +
                     '\n' + script::comment("Headless: vantorra-sim FILE; in the window: vantorra --replay FILE") +
                     '\n' + script::written(script::Acknowledge{script::Acknowledge::When::Later}) + '\n' + lines_;
  if (unwritten_ > 0) text += script::written(script::Frames{unwritten_}) + '\n';
  text += script::comment("the match up to frame " + std::to_string(frames_)) + '\n';
  return text;
}

}  // namespace vantorra::online
