/*
 * Hands tape entries to the stage as a player's input and reports what became of each. Keys always
 * report Done even when the stage drops them. A click is checked for its button and screen first,
 * and an acknowledge plays only when a result waits.
 */
#include "tape/play.h"

#include "game/readable.h"

namespace vantorra::tape {

Played pressKey(stage::Stage& stage, int keyCode) {
  stage.keyDown(keyCode);
  return Played::Done;
}

Played releaseKey(stage::Stage& stage, int keyCode) {
  stage.keyUp(keyCode);
  return Played::Done;
}

Played click(stage::Stage& stage, std::string_view button) {
  auto* target = game::objectNamed<stage::CommandButton>(stage, button);
  if (target == nullptr) return Played::NoSuchButton;
  if (!target->screen().visible()) return Played::ScreenHidden;
  stage.click(*target);
  return Played::Done;
}

Played play(stage::Stage& stage, const Entry& entry) {
  switch (entry.kind) {
    case Entry::Kind::KeyDown: return pressKey(stage, entry.keyCode);
    case Entry::Kind::KeyUp: return releaseKey(stage, entry.keyCode);
    case Entry::Kind::Click: return click(stage, entry.button);
    case Entry::Kind::Acknowledge:
      if (!stage.messageWaiting()) return Played::NoResultWaits;
      // One result: another announced in the rest of its step waits for the next acknowledge.
      stage.acknowledge();
      return Played::Done;
    // Lines about how results wait are the door's to read, so they reach the stage as nothing.
    case Entry::Kind::ResultsWaitForRecording:
    case Entry::Kind::ResultsGoAtOnce: break;
  }
  return Played::NotInput;
}

}  // namespace vantorra::tape
