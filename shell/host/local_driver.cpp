#include "shell/host/local_driver.h"

namespace vantorra::shell {

std::optional<MatchOutcome> LocalDriver::start() {
  play_.game.launch();
  play_.deck.roundStarted();
  launched();
  play_.sounds.listenFromHere();
  play_.loop.start();
  play_.windows.sync();
  return std::nullopt;
}

void LocalDriver::frame() {
  if (play_.paused() || !gameListening()) {
    play_.loop.standStill();
  } else {
    for (int steps = framesDue(); steps > 0 && !play_.game.stage().ended() && gameListening(); --steps) {
      if (!stepsOn()) break;
      step();
    }
    stepped();
  }
  play_.windows.sync();
  play_.training.sync();
}

// Hands the game what the input path has for it, while it can listen.
void LocalDriver::keysArrived() {
  if (!gameListening()) return;
  // A paused fight hears none.
  const std::vector<KeyAction> actions = play_.input.state().take();
  if (!keysPlay() || play_.paused()) return;
  stage::Stage& stage = play_.game.stage();
  for (const KeyAction& action : actions) {
    // In training the keys pass through the room, and no round is recorded.
    if (play_.training.on()) {
      if (action.down) {
        play_.training.keyDown(action.keyCode);
      } else {
        play_.training.keyUp(action.keyCode);
      }
      continue;
    }
    if (!keyboardPlays(action.keyCode)) continue;
    if (action.down) {
      play_.deck.keyDown(action.keyCode);
      stage.keyDown(action.keyCode, action.shift);
    } else {
      play_.deck.keyUp(action.keyCode);
      stage.keyUp(action.keyCode, action.shift);
    }
  }
  // What a key changed is shown at once, not a frame later; the clock's steps stay where they are.
  if (!actions.empty()) play_.windows.sync(Paint::Now);
}

void LocalDriver::click(stage::CommandButton& button) {
  if (gameListening() && keysPlay()) {
    // A click is the players' own: the titles say no more of a replay.
    play_.windows.setTitleNote({});
    play_.deck.click(button.name());
    play_.game.stage().click(button);
  }
  play_.windows.sync();
}

void LocalDriver::close() {
  play_.game.stage().end();
  play_.endProgram();
}

void LocalDriver::step() {
  stage::Stage& stage = play_.game.stage();
  if (play_.training.on()) {
    // Slow motion lets window frames pass without a step.
    if (!play_.training.step()) return;
    play_.sounds.heard();
    // A knock-out in training is no round: it goes on at once, unrecorded.
    while (stage.messageWaiting()) stage.acknowledge();
    return;
  }
  stage.advance(stage::kUnitsPerFrame);
  play_.sounds.heard();
  play_.deck.stepped();
  if (stage.messageWaiting() && !resultsWaitForRecording()) resultWaits();
}

void LocalDriver::resultWaits() {
  // The round's recording ends with the step that decided it, and is kept
  // before the box opens: closing or killing the game then loses nothing.
  play_.deck.saveRound(play_.game.stage().clock().heldStepEnd());
  // The rounds a replay plays at once go on without their boxes.
  if (play_.deck.playingAhead()) {
    acknowledge();
    return;
  }
  // Until the box is closed no time passes; keys are kept, repeats dropped.
  play_.input.state().hold();
  play_.loop.setWaiting(true);
  play_.windows.showResult(play_.game.stage().waitingMessage(), [this] { acknowledge(); });
}

void LocalDriver::acknowledge() {
  play_.game.stage().acknowledge();  // the round's reset, then the rest of the held step
  if (play_.game.stage().messageWaiting()) {
    resultWaits();
    return;
  }
  // The few frames while the box showed polled the keys seldom: repeats that fell due since are dropped, as before.
  if (!play_.deck.playingAhead()) play_.input.poll();
  play_.input.state().resume();
  if (play_.deck.playingAhead()) return;
  // The round goes on from where it stood, not racing to catch up, and hears the keys kept meanwhile.
  play_.loop.setWaiting(false);
  play_.loop.standStill();
  keysArrived();
  play_.windows.sync();
}

}  // namespace vantorra::shell
