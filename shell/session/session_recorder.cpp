/*
 * SessionRecorder keeps each input in arrival order with its virtual time. script turns that list
 * into tape text, converting times to window frames by integer division.
 */
#include "shell/session/session_recorder.h"

#include "script/command.h"
#include "tape/writer.h"

namespace vantorra::shell {

void SessionRecorder::keyDown(stage::VirtualTime at, int keyCode) {
  // The entry's frame stays 0 here; script supplies it from the time.
  kept_.push_back({at, {0, tape::Entry::Kind::KeyDown, keyCode}, {}});
}

void SessionRecorder::keyUp(stage::VirtualTime at, int keyCode) {
  kept_.push_back({at, {0, tape::Entry::Kind::KeyUp, keyCode}, {}});
}

void SessionRecorder::click(stage::VirtualTime at, std::string_view button) {
  kept_.push_back({at, {0, tape::Entry::Kind::Click, 0, std::string(button)}, {}});
}

void SessionRecorder::roundStarted(stage::VirtualTime at) {
  ++rounds_;
  // A round start is stored as a note with an empty entry, and rounds are numbered from 1.
  kept_.push_back({at, {}, "round " + std::to_string(rounds_) + " starts"});
}

std::string SessionRecorder::script(stage::VirtualTime end) const {
  // The window moves the clock in whole frames and hands input over between them.
  tape::Writer tape;
  for (const Kept& kept : kept_) {
    // This relies on kept_ being in time order: the first entry after end stops the rest.
    if (kept.at > end) break;
    const std::int64_t frame = kept.at / stage::kUnitsPerFrame;
    if (kept.note.empty())
      tape.add(frame, kept.entry);
    else
      tape.note(frame, kept.note);
  }
  // The text is two header comments, then the tape up to end's frame, then a comment naming the
  // last round.
  return script::comment("A Vantorra recording: every key and click since launch, in window frames of 1/60 s.") + '\n' +
         script::comment("Headless: vantorra-sim FILE; in the window: vantorra --replay FILE") + '\n' +
         tape.text(end / stage::kUnitsPerFrame) + script::comment("the result of round " + std::to_string(rounds_)) +
         '\n';
}

}  // namespace vantorra::shell
