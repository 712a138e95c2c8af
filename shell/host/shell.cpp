#include "shell/host/shell.h"

#include <QCoreApplication>
#include <algorithm>

#include "shell/options/command_line.h"

namespace vantorra::shell {

Shell::Shell(bool holdBackReleases, RepeatTiming repeatTiming)
    : game_(*this),
      windows_(game_.stage()),
      loop_([this] { frame(); }),
      input_(windows_.fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming, [this] { deliverInput(); }),
      session_(game_),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }) {
  windows_.onClick = [this](stage::CommandButton& button) { click(button); };
  // The close box of either window ends the program: no screen runs on unseen.
  windows_.onClose = [this] { close(); };
}

void Shell::start() {
  game_.launch();
  session_.roundStarted();
  session_.playAhead([this] { step(); });
  loop_.start();
  windows_.sync();
}

void Shell::setZoom(int zoom) {
  zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
  if (zoom == windows_.zoom()) return;
  windows_.setZoom(zoom);
  // The round goes on from where it was, not racing to catch up.
  loop_.standStill();
}

void Shell::stepZoom(ZoomStep step) {
  const int before = zoom();
  switch (step) {
    case ZoomStep::In: setZoom(before + 1); break;
    case ZoomStep::Out: setZoom(before - 1); break;
    case ZoomStep::Reset: setZoom(kSmallestZoom); break;
  }
  if (zoom() != before && onZoomChanged) onZoomChanged(zoom());
}

void Shell::deliverInput() {
  if (!gameListening()) return;
  // A replay plays its own keys only.
  const std::vector<KeyAction> actions = input_.state().take();
  if (session_.replaying()) return;
  for (const KeyAction& action : actions) {
    if (action.down) {
      session_.keyDown(action.keyCode);
      game_.stage().keyDown(action.keyCode, action.shift);
    } else {
      session_.keyUp(action.keyCode);
      game_.stage().keyUp(action.keyCode, action.shift);
    }
  }
}

void Shell::click(stage::CommandButton& button) {
  if (gameListening() && !session_.replaying()) {
    session_.click(button.name());
    game_.stage().click(button);
  }
  windows_.sync();
}

void Shell::step() {
  game_.stage().advance(stage::kUnitsPerFrame);
  if (game_.stage().messageWaiting()) resultWaits();
}

void Shell::resultWaits() {
  // The round's recording ends with the step that decided it, and is kept
  // before the box opens: closing or killing the game then loses nothing.
  session_.saveRound(game_.stage().clock().heldStepEnd());
  // The rounds a replay plays at once go on without their boxes.
  if (session_.playingAhead()) {
    acknowledge();
    return;
  }
  // Until the box is closed no time passes; keys are kept, repeats dropped.
  input_.state().hold();
  windows_.showResult(game_.stage().waitingMessage(), [this] { acknowledge(); });
}

void Shell::acknowledge() {
  game_.stage().acknowledge();  // the round's reset, then the rest of the held step
  if (game_.stage().messageWaiting()) {
    resultWaits();
    return;
  }
  input_.state().resume();
  if (session_.playingAhead()) return;
  // The round goes on from where it stood, not racing to catch up, and hears the keys kept meanwhile.
  loop_.standStill();
  deliverInput();
  windows_.sync();
}

void Shell::frame() {
  input_.poll();
  if (!gameListening()) {
    loop_.standStill();
  } else {
    for (int steps = loop_.stepsDue(); steps > 0 && !game_.stage().ended() && gameListening(); --steps) {
      if (session_.replaying()) {
        session_.playDueInput();
        // A replay that ends mid-round leaves the game where it ended.
        if (session_.replayOver()) break;
      }
      step();
    }
    if (gameListening()) session_.playDueInput();
  }
  windows_.sync();
}

void Shell::announced(const std::string& text) { session_.resultAnnounced(text); }

void Shell::close() {
  game_.stage().end();
  endProgram();
}

void Shell::endProgram() {
  if (ended_) return;
  ended_ = true;
  session_.programEnded();
  loop_.stop();
  windows_.close();
  QCoreApplication::exit(0);
}

}  // namespace vantorra::shell
