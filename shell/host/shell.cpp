#include "shell/host/shell.h"

#include <QCoreApplication>
#include <algorithm>

#include "shell/options/command_line.h"

namespace vantorra::shell {
namespace {

constexpr stage::Bounds kTitleKeysHint{1500, 4935, 1770, 450};

}  // namespace

Shell::Shell(bool holdBackReleases, RepeatTiming repeatTiming)
    : ownGame_(std::make_unique<game::Game>(*this)),
      game_(*ownGame_),
      windows_(game_.stage()),
      loop_([this] { frame(); }),
      input_(windows_.fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming, [this] { deliverInput(); }),
      deck_(game_),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }),
      windowKeys_([this](WindowKey key, bool repeat) { return windowKey(key, repeat); }) {
  windows_.onClick = [this](stage::CommandButton& button) { click(button); };
  // The close box of either window ends the program: no screen runs on unseen.
  windows_.onClose = [this] { close(); };
  windows_.fight().veil().onClick = [this] { setPaused(false); };
  // Beside the buttons, left of Exit, where the title screen has nothing of its own.
  windows_.title().setHint(QStringLiteral("Return, Space: FIGHT\nT: Training, Escape: Exit"), kTitleKeysHint);
  training_ = std::make_unique<TrainingDriver>(
      game_, TrainingDriver::Hooks{
                 .titleShows = [this] { return windows_.title().isVisible() && !windows_.fight().isVisible(); },
                 .pressFight = [this] { pressTitleButton(kFightButton); },
                 .paused = [this] { return paused_; },
                 .repaint =
                     [this] {
                       windows_.sync(Paint::Now);
                       training_->sync();
                     },
                 .setTitleNote = [this](const QString& note) { windows_.setTitleNote(note); },
                 .fightWindow = [this]() -> QWidget* { return &windows_.fight(); },
             });
  windows_.title().button(kFightButton)->setToolTip(QStringLiteral("Return or Space"));
  windows_.title().button(kExitButton)->setToolTip(QStringLiteral("Escape"));
}

Shell::Shell(const OnlineOptions& online, bool holdBackReleases, RepeatTiming repeatTiming)
    : match_(std::make_unique<MatchDriver>(online)),
      game_(match_->game()),
      windows_(game_.stage()),
      loop_([this] { frame(); }),
      input_(windows_.fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming, [] {}),
      deck_(game_),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }),
      windowKeys_([this](WindowKey key, bool repeat) { return windowKey(key, repeat); }) {
  windows_.onClick = [this](stage::CommandButton& button) { click(button); };
  windows_.onClose = [this] { close(); };
  windows_.title().setHint(QStringLiteral("Return, Space: FIGHT\nEscape: Exit"), kTitleKeysHint);
  windows_.title().button(kFightButton)->setToolTip(QStringLiteral("Return or Space"));
  windows_.title().button(kExitButton)->setToolTip(QStringLiteral("Escape"));
  match_->attach(windows_, loop_, input_);
}

Shell::~Shell() = default;

std::optional<MatchOutcome> Shell::start() {
  if (match_) {
    if (auto cannot = match_->start()) return cannot;
    loop_.start();
    return std::nullopt;
  }
  game_.launch();
  deck_.roundStarted();
  deck_.playAhead([this] { step(); });
  fightWatch_.reset(game_);
  followReplay();
  loop_.start();
  windows_.sync();
  return std::nullopt;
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
    case ZoomStep::In:
      if (before < kLargestZoom && windows_.zoomThatFits(before + 1) <= before) {
        if (onZoomRefused) onZoomRefused(before + 1);
        return;
      }
      setZoom(before + 1);
      break;
    case ZoomStep::Out: setZoom(before - 1); break;
    case ZoomStep::Reset: setZoom(kSmallestZoom); break;
  }
  if (zoom() != before && onZoomChanged) onZoomChanged(zoom());
}

void Shell::deliverInput() {
  if (!gameListening()) return;
  // A replay plays its own keys only; a paused fight hears none.
  const std::vector<KeyAction> actions = input_.state().take();
  if (deck_.replaying() || paused_) return;
  for (const KeyAction& action : actions) {
    // In training the keys pass through the room, and no round is recorded.
    if (training_->on()) {
      if (action.down) {
        training_->keyDown(action.keyCode);
      } else {
        training_->keyUp(action.keyCode);
      }
      continue;
    }
    // After a take-over the recording plays the fighters the keyboard did not take.
    if (!deck_.keyboardPlays(action.keyCode)) continue;
    if (action.down) {
      deck_.keyDown(action.keyCode);
      game_.stage().keyDown(action.keyCode, action.shift);
    } else {
      deck_.keyUp(action.keyCode);
      game_.stage().keyUp(action.keyCode, action.shift);
    }
  }
  // What a key changed is shown at once, not a frame later; the clock's steps stay where they are.
  if (!actions.empty()) windows_.sync(Paint::Now);
}

void Shell::click(stage::CommandButton& button) {
  if (match_) {
    // The match's session hands it to the game at the frame both machines play it.
    match_->click(button);
    return;
  }
  if (gameListening() && !deck_.replaying()) {
    // After a replay the game is the players' own again: its titles say no more.
    windows_.setTitleNote({});
    deck_.click(button.name());
    game_.stage().click(button);
  }
  windows_.sync();
}

void Shell::setPaused(bool paused) {
  if (match_) {
    if (paused) match_->refusePause();
    return;
  }
  if (paused == paused_ || (paused && (!windows_.fight().isVisible() || !gameListening()))) return;
  if (paused) {
    // The fighters let go of every key: nothing stays held through a pause.
    input_.state().releaseAll();
    deliverInput();
  }
  paused_ = paused;
  // The clock owes nothing for the pause.
  loop_.standStill();
  windows_.fight().veil().cover(paused ? QStringLiteral("Paused") : QString());
}

bool Shell::windowKey(WindowKey key, bool repeat) {
  // The result box answers its own keys.
  if (ended_ || windows_.resultBox() != nullptr) return false;
  const bool fightShows = windows_.fight().isVisible();
  const bool titleShows = windows_.title().isVisible() && !fightShows;
  switch (key) {
    case WindowKey::Pause:
      if (!repeat) setPaused(!paused_);
      return true;
    case WindowKey::Escape:
      if (repeat) return true;
      if (fightShows) {
        setPaused(!paused_);
      } else if (titleShows) {
        pressTitleButton(kExitButton);
      }
      return true;
    case WindowKey::Confirm:
      // Return and Space on the fight screen stay the text box's, as before.
      if (!titleShows) return false;
      if (!repeat) pressTitleButton(kFightButton);
      return true;
    case WindowKey::Mute:
      if (!repeat && speaker_) {
        speaker_->setMuted(!speaker_->muted());
        if (onMutedChanged) onMutedChanged(speaker_->muted());
      }
      return true;
    case WindowKey::MoveList:
      if (!repeat) {
        if (!moveList_) moveList_ = std::make_unique<MoveListWindow>();
        moveList_->toggleBeside(fightShows ? static_cast<QWidget&>(windows_.fight()) : windows_.title());
      }
      return true;
  }
  return false;
}

void Shell::pressTitleButton(std::string_view name) {
  if (auto* button = stage::as<stage::CommandButton>(game_.stage().title().find(name))) click(*button);
}

void Shell::followReplay() {
  if (!deck_.replaying()) return;
  if (!deck_.replayOver()) {
    windows_.setTitleNote(QStringLiteral("replay of round %1").arg(deck_.replayedRound()));
    return;
  }
  windows_.setTitleNote(QStringLiteral("Replay ended"));
  // Once the result is closed and the title screen shows, FIGHT plays on and Exit quits.
  if (gameListening() && !game_.stage().fight().visible()) deck_.endReplay();
}

void Shell::step() {
  if (training_->on()) {
    // Slow motion lets window frames pass without a step.
    if (!training_->step()) return;
    listen();
    // A knock-out in training is no round: it goes on at once, unrecorded.
    while (game_.stage().messageWaiting()) game_.stage().acknowledge();
    return;
  }
  game_.stage().advance(stage::kUnitsPerFrame);
  listen();
  deck_.stepped();
  if (game_.stage().messageWaiting() && !deck_.resultsWaitForRecording()) resultWaits();
}

void Shell::listen() {
  // The rounds a replay plays at once are not heard; without a sound device nothing is listened for.
  if (speaker_ && speaker_->open()) {
    const std::vector<Cue> cues = fightWatch_.step(game_);
    if (!deck_.playingAhead()) {
      for (Cue cue : cues) speaker_->play(cue);
    }
  }
}

void Shell::replayFrames() {
  for (int steps = framesDue(); steps > 0 && !game_.stage().ended(); --steps) {
    deck_.playDueInput();
    if (deck_.replayOver()) break;
    step();
  }
  deck_.playDueInput();
  showRecordedResult();
}

void Shell::showRecordedResult() {
  const stage::Stage& stage = game_.stage();
  if (!stage.messageWaiting()) {
    recordedResultShown_ = false;
    if (ResultBox* box = windows_.resultBox()) box->close();
    return;
  }
  if (recordedResultShown_) return;
  recordedResultShown_ = true;
  windows_.showResult(stage.waitingMessage(), [] {});
}

void Shell::resultWaits() {
  // The round's recording ends with the step that decided it, and is kept
  // before the box opens: closing or killing the game then loses nothing.
  deck_.saveRound(game_.stage().clock().heldStepEnd());
  // The rounds a replay plays at once go on without their boxes.
  if (deck_.playingAhead()) {
    acknowledge();
    return;
  }
  // Until the box is closed no time passes; keys are kept, repeats dropped.
  input_.state().hold();
  loop_.setWaiting(true);
  windows_.showResult(game_.stage().waitingMessage(), [this] { acknowledge(); });
}

void Shell::acknowledge() {
  if (dismissingResult_) return;
  game_.stage().acknowledge();  // the round's reset, then the rest of the held step
  if (game_.stage().messageWaiting()) {
    resultWaits();
    return;
  }
  // The few frames while the box showed polled the keys seldom: repeats that fell due since are dropped, as before.
  if (!deck_.playingAhead()) input_.poll();
  input_.state().resume();
  if (deck_.playingAhead()) return;
  // The round goes on from where it stood, not racing to catch up, and hears the keys kept meanwhile.
  loop_.setWaiting(false);
  loop_.standStill();
  deliverInput();
  windows_.sync();
}

void Shell::frame() {
  input_.poll();
  if (match_) {
    // The session launches the game as the handshake ends: the fight is listened to from there.
    if (!matchHeard_ && match_->session().state() != online::State::Synchronising) {
      matchHeard_ = true;
      fightWatch_.reset(game_);
    }
    match_->frame([this] { listen(); });
    if (speaker_) speaker_->restWhenSilent();
    return;
  }
  followReplay();
  if (deck_.resultsWaitForRecording() && !paused_) {
    replayFrames();
  } else if (paused_ || !gameListening()) {
    loop_.standStill();
  } else {
    for (int steps = framesDue(); steps > 0 && !game_.stage().ended() && gameListening(); --steps) {
      // After a take-over the recording still plays the fighters not taken.
      deck_.playDueInput();
      // A replay that ends mid-round leaves the game where it ended.
      if (deck_.replaying() && deck_.replayOver()) break;
      step();
    }
    if (gameListening()) deck_.playDueInput();
    followReplay();
  }
  windows_.sync();
  training_->sync();
  if (viewer_) viewer_->show(zoom());
  if (speaker_) speaker_->restWhenSilent();
}

void Shell::announced(const std::string& text) { deck_.resultAnnounced(text); }

void Shell::close() {
  if (match_) {
    if (moveList_) moveList_->hide();
    match_->close();
    return;
  }
  game_.stage().end();
  endProgram();
}

void Shell::endProgram() {
  if (ended_) return;
  ended_ = true;
  deck_.programEnded();
  loop_.stop();
  windows_.close();
  if (moveList_) moveList_->hide();
  QCoreApplication::exit(0);
}

}  // namespace vantorra::shell
