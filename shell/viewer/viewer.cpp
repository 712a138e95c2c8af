/*
 * Runs a replay in the fight window: it owns the Playback made from the tape, puts a Timeline on
 * the window, and reaches the game only through ViewerHooks. An application-wide event filter
 * takes the keyboard while viewing() holds and turns presses into pause, stepping, speed changes,
 * jumps and taking over. framesDue turns steps of real time into frames to play at the current
 * speed. show keeps the timeline in step with the game's frame and hides it once viewing ends.
 * Every seek is clamped to the round and goes through hooks_.seek.
 */
#include "shell/viewer/viewer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace vantorra::shell {

Viewer::Viewer(tape::Tape tape, QWidget& fightWindow, ViewerHooks hooks)
    : playback_(std::make_unique<playback::Playback>(std::move(tape))),
      timeline_(new Timeline(fightWindow)),
      hooks_(std::move(hooks)) {
  // The span runs from the round's start to its end frame, the same bounds seek clamps to, so both
  // ends of the strip can be reached.
  timeline_->setSpan(playback_->roundStart(), playback_->endFrame());
  timeline_->setMarkers(playback_->markers());
  timeline_->onSeek = [this](std::int64_t frame) {
    // A drag holds the replay where the mouse is.
    if (viewing()) seek(frame);
  };
  // Ahead of the window's own keys and the players'.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

Viewer::~Viewer() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void Viewer::setPaused(bool paused) {
  paused_ = paused;
  // owed_ is cleared so a part frame owed before the change does not come out after it.
  owed_ = 0;
}

void Viewer::setSpeed(int speed) {
  // Clamped to -2..2, so Up at 4 times and Down at 1/4 change nothing.
  speed_ = std::clamp(speed, kSlowest, kFastest);
  owed_ = 0;
}

int Viewer::framesDue(int steps) {
  // Once the keyboard has taken over or the replay is over, time passes unchanged and the round
  // plays as a game.
  if (!viewing()) return steps;
  if (paused_) return 0;
  // A speed of 1 doubles the steps and a speed of 2 multiplies them by four.
  if (speed_ >= 0) return steps << speed_;
  // Slower than real time: a frame for every two or four steps.
  owed_ += steps;
  // At speed -2 every is 4, so single steps leave owed_ at 1, 2 and 3 with no frame, and the
  // fourth gives one frame and brings owed_ back to 0.
  const int every = 1 << -speed_;
  const int due = owed_ / every;
  owed_ %= every;
  return due;
}

void Viewer::seek(std::int64_t frame) {
  // The clamp keeps Left at the first frame, Right at the last and the marker jumps inside the
  // round.
  frame = std::clamp(frame, playback_->roundStart(), playback_->endFrame());
  hooks_.seek(frame);
}

void Viewer::takeOver(bool player1, bool player2) {
  // When the hook refuses, for instance while a result waits, the viewer stays in charge and
  // nothing changes.
  if (!hooks_.takeOver(player1, player2)) return;
  // takenOver_ makes viewing() false from now on, so the filter lets keys through and show keeps
  // the timeline hidden.
  takenOver_ = true;
  paused_ = false;
  timeline_->hide();
}

QString Viewer::state() const {
  if (paused_) return QStringLiteral("paused");
  switch (speed_) {
    case -2: return QStringLiteral("x 1/4");
    case -1: return QStringLiteral("x 1/2");
    case 1: return QStringLiteral("x 2");
    case 2: return QStringLiteral("x 4");
    // Speed 0 lands here; setSpeed keeps speed_ within -2..2, so the cases above cover every other
    // value.
    default: return QStringLiteral("x 1");
  }
}

void Viewer::show(int zoom) {
  // Once viewing ends the strip is hidden, and hide is only asked for while it is still visible.
  if (!viewing()) {
    if (timeline_->isVisible()) timeline_->hide();
    return;
  }
  timeline_->fit(zoom);
  // The strip is fitted and updated on every call; Timeline::show repaints only when the frame or
  // the word changed.
  timeline_->show(hooks_.frame(), state());
  if (!timeline_->isVisible()) {
    timeline_->setVisible(true);
    // raise puts the strip above the window's other children the first time it appears.
    timeline_->raise();
  }
}

bool Viewer::key(int qtKey) {
  // The frame is read once, so steps and marker jumps count from where the game stands now.
  const std::int64_t now = hooks_.frame();
  switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_Pause:
    // Escape toggles the pause just as Space and Pause do.
    case Qt::Key_Escape: setPaused(!paused_); return true;
    case Qt::Key_Right:
      // Right and Left are taken even while playing, but only step when paused.
      if (paused_) seek(now + 1);
      return true;
    case Qt::Key_Left:
      if (paused_) seek(now - 1);
      return true;
    case Qt::Key_Up: setSpeed(speed_ + 1); return true;
    case Qt::Key_Down: setSpeed(speed_ - 1); return true;
    case Qt::Key_Home: seek(playback_->roundStart()); return true;
    case Qt::Key_End: seek(playback_->endFrame()); return true;
    // With no marker before the current frame, Page Up goes to the round's start; Page Down
    // likewise falls back to the end frame.
    case Qt::Key_PageUp: seek(playback_->previousMarker(now).value_or(playback_->roundStart())); return true;
    case Qt::Key_PageDown: seek(playback_->nextMarker(now).value_or(playback_->endFrame())); return true;
    case Qt::Key_1: takeOver(true, false); return true;
    case Qt::Key_2: takeOver(false, true); return true;
    case Qt::Key_3: takeOver(true, true); return true;
    default: return false;
  }
}

bool Viewer::eventFilter(QObject*, QEvent* event) {
  // Releases are filtered as well as presses, so the game never sees half of a key that the viewer
  // took.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  if (!viewing()) return false;
  const auto* pressed = static_cast<QKeyEvent*>(event);
  // Ctrl and Alt keys (the zoom), F1 (the move list) and M (the sound) stay the window's.
  if (pressed->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const int qtKey = pressed->key();
  if (qtKey == Qt::Key_F1 || qtKey == Qt::Key_M) return false;
  if (hooks_.resultShows() &&
      (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Space || qtKey == Qt::Key_Escape))
    return false;
  // Only presses act; releases of the same keys are swallowed without acting.
  if (event->type() == QEvent::KeyPress) key(qtKey);
  // No other key of the keyboard reaches the game while it shows a replay.
  return true;
}

}  // namespace vantorra::shell
