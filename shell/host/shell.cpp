/*
 * Builds the windowed game around one of three drivers and routes the host loop's frames, the
 * window's own keys, zoom, pause and sound through whichever driver is current. The local
 * constructor owns its game, sets up training and installs a LocalDriver. The match constructor
 * instead takes the game held by a MatchDriver's session and attaches that driver to the windows,
 * loop and input. replay() swaps in a ReplayDriver built from the same local parts. Each frame
 * polls input, lets the driver play, then lets the speaker rest, and endProgram tears everything
 * down once.
 */
#include "shell/host/shell.h"

#include <QCoreApplication>
#include <algorithm>

#include "shell/options/command_line.h"

namespace vantorra::shell {
namespace {

constexpr stage::Bounds kTitleKeysHint{1500, 4935, 1770, 450};

}  // namespace

// Members are built in declaration order, so ownGame_ exists before game_ binds to it. The input
// callback reads driver_, which is only set at the end of this body, so the callback can only work
// once construction is done.
Shell::Shell(bool holdBackReleases, RepeatTiming repeatTiming)
    : ownGame_(std::make_unique<game::Game>(*this)),
      game_(*ownGame_),
      windows_(game_.stage()),
      loop_([this] { frame(); }),
      input_(windows_.fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming,
             [this] { driver_->keysArrived(); }),
      deck_(game_),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }),
      windowKeys_([this](WindowKey key, bool repeat) { return windowKey(key, repeat); }) {
  // Clicks go to whatever driver_ holds when they happen, so a driver installed later by replay()
  // receives them too.
  windows_.onClick = [this](stage::CommandButton& button) { driver_->click(button); };
  // The close box of either window ends the program: no screen runs on unseen.
  windows_.onClose = [this] { close(); };
  // Clicking the veil over a paused fight resumes it, still subject to the driver's pauseAllowed
  // check.
  windows_.fight().veil().onClick = [this] { setPaused(false); };
  // Beside the buttons, left of Exit, where the title screen has nothing of its own.
  windows_.title().setHint(QStringLiteral("Return, Space: FIGHT\nT: Training, Escape: Exit"), kTitleKeysHint);
  // Training reaches the shell only through these hooks; titleShows counts the title as showing
  // only while the fight window is hidden.
  training_ = std::make_unique<TrainingDriver>(
      game_, TrainingDriver::Hooks{
                 .titleShows = [this] { return windows_.title().isVisible() && !windows_.fight().isVisible(); },
                 .pressFight = [this] { pressTitleButton(kFightButton); },
                 .paused = [this] { return paused_; },
                 .repaint =
                     [this] {
                       // The windows are painted first, then training syncs its own view over
                       // them.
                       windows_.sync(Paint::Now);
                       training_->sync();
                     },
                 .setTitleNote = [this](const QString& note) { windows_.setTitleNote(note); },
                 .fightWindow = [this]() -> QWidget* { return &windows_.fight(); },
             });
  windows_.title().button(kFightButton)->setToolTip(QStringLiteral("Return or Space"));
  windows_.title().button(kExitButton)->setToolTip(QStringLiteral("Escape"));
  // This comes last because localPlay() dereferences training_.
  driver_ = std::make_unique<LocalDriver>(localPlay());
}

// Here driver_, declared first, is built first, so match_ and game_ can use it: game_ binds to the
// game in the match's session and ownGame_ stays null. training_ is never made, so localPlay()
// cannot serve a match, and arriving keys call nothing.
Shell::Shell(const OnlineOptions& online, bool holdBackReleases, RepeatTiming repeatTiming)
    : driver_(std::make_unique<MatchDriver>(online)),
      match_(static_cast<MatchDriver*>(driver_.get())),
      game_(match_->game()),
      windows_(game_.stage()),
      loop_([this] { frame(); }),
      input_(windows_.fight().keyReceiver(), loop_.clock(), holdBackReleases, repeatTiming, [] {}),
      deck_(game_),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }),
      windowKeys_([this](WindowKey key, bool repeat) { return windowKey(key, repeat); }) {
  windows_.onClick = [this](stage::CommandButton& button) { driver_->click(button); };
  windows_.onClose = [this] { close(); };
  windows_.title().setHint(QStringLiteral("Return, Space: FIGHT\nEscape: Exit"), kTitleKeysHint);
  windows_.title().button(kFightButton)->setToolTip(QStringLiteral("Return or Space"));
  windows_.title().button(kExitButton)->setToolTip(QStringLiteral("Escape"));
  // The match driver receives the windows, loop and input, plus two callbacks: the step's sounds
  // and a reset of the fight watch.
  match_->attach(windows_, loop_, input_, {[this] { listen(); }, [this] { fightWatch_.reset(game_); }});
}

Shell::~Shell() = default;

LocalPlay Shell::localPlay() {
  return {game_,
          windows_,
          loop_,
          input_,
          deck_,
          *training_,
          {[this] { listen(); }, [this] { fightWatch_.reset(game_); }},
          [this] { return paused_; },
          [this] { endProgram(); }};
}

// Replacing driver_ destroys the previous driver; replay_ keeps a non-owning pointer to the new
// one for viewer(), seekReplay() and takeOver().
void Shell::replay(ReplayScript script) {
  auto replay = std::make_unique<ReplayDriver>(localPlay(), std::move(script));
  replay_ = replay.get();
  driver_ = std::move(replay);
}

std::optional<MatchOutcome> Shell::start() { return driver_->start(); }

// A request is clamped, so a zoom of 7 becomes kLargestZoom; an unchanged zoom returns before the
// clock is touched.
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
      // zoomThatFits(before + 1) no larger than before means the display has no room for the next
      // size, so the listener hears the refusal instead. At the largest zoom this check is skipped
      // and the clamp keeps the zoom unchanged.
      if (before < kLargestZoom && windows_.zoomThatFits(before + 1) <= before) {
        if (onZoomRefused) onZoomRefused(before + 1);
        return;
      }
      setZoom(before + 1);
      break;
    case ZoomStep::Out: setZoom(before - 1); break;
    case ZoomStep::Reset: setZoom(kSmallestZoom); break;
  }
  // Listeners hear only real changes, so Ctrl+Minus at the smallest zoom reports nothing.
  if (zoom() != before && onZoomChanged) onZoomChanged(zoom());
}

void Shell::setPaused(bool paused) {
  if (!driver_->pauseAllowed(paused)) return;
  // Pausing also needs a visible fight window and a listening game (no tick running, no result
  // waiting); unpausing only needs the fight to be paused.
  if (paused == paused_ || (paused && (!windows_.fight().isVisible() || !gameListening()))) return;
  if (paused) {
    // The fighters let go of every key: nothing stays held through a pause.
    input_.state().releaseAll();
    // The driver is told at once, so the releases reach the game before the pause takes hold.
    driver_->keysArrived();
  }
  paused_ = paused;
  // The clock owes nothing for the pause.
  loop_.standStill();
  windows_.fight().veil().cover(paused ? QStringLiteral("Paused") : QString());
}

// The return value says whether the key was taken. False lets the key go on, as Return on the
// fight screen does. Repeats of Pause, Escape, M and F1 are taken without acting.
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
        // The move list is placed beside the fight window when it shows, otherwise beside the
        // title window.
        moveList_->toggleBeside(fightShows ? static_cast<QWidget&>(windows_.fight()) : windows_.title());
      }
      return true;
  }
  return false;
}

void Shell::pressTitleButton(std::string_view name) {
  // A name that is missing, or that is not a CommandButton, does nothing.
  if (auto* button = stage::as<stage::CommandButton>(game_.stage().title().find(name))) driver_->click(*button);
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

void Shell::frame() {
  // Input is polled first so that the driver's frame sees the newest keys.
  input_.poll();
  driver_->frame();
  if (speaker_) speaker_->restWhenSilent();
}

void Shell::announced(const std::string& text) { deck_.resultAnnounced(text); }

void Shell::close() {
  if (moveList_) moveList_->hide();
  // Hides the move list, then leaves to the driver how the game ends.
  driver_->close();
}

void Shell::endProgram() {
  // ended_ makes this run once and also makes windowKey refuse every later key.
  if (ended_) return;
  ended_ = true;
  deck_.programEnded();
  loop_.stop();
  windows_.close();
  if (moveList_) moveList_->hide();
  QCoreApplication::exit(0);
}

}  // namespace vantorra::shell
