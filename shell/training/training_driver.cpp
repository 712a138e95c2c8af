/*
 * Connects the training room to the Qt application. An application-wide event filter takes
 * training keys before any widget sees them, and start builds the room and its panel. The shell
 * then passes game keys and frames through the room with keyDown, keyUp, step and sync. The Hooks
 * let it ask the shell whether the title screen shows or the fight is paused, press FIGHT and
 * repaint. keyDown, keyUp and step dereference the room, so they must not be called before start.
 */
#include "shell/training/training_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <algorithm>

#include "control/keys.h"
#include "shell/training/training_panel.h"

namespace vantorra::shell {
namespace {

// F2 cycles the dummy through these modes in this order, going back to Stand after Cpu.
constexpr training::DummyMode kModes[] = {training::DummyMode::Stand, training::DummyMode::Duck,
                                          training::DummyMode::Block, training::DummyMode::BlockAfterFirst,
                                          training::DummyMode::Cpu};

// Where recordings are kept between runs: the data folder, beside nothing else of the game's.
std::filesystem::path slotFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return std::filesystem::path(data.toStdString()) / "training";
}

}  // namespace

TrainingDriver::TrainingDriver(game::Game& game, Hooks hooks) : game_(game), hooks_(std::move(hooks)) {
  // Installed on qApp, the filter sees key events for every window, the panel's included.
  qApp->installEventFilter(this);
}

TrainingDriver::~TrainingDriver() = default;

void TrainingDriver::start() {
  // Starting a second time keeps the existing room and panel.
  if (on()) return;
  room_ = std::make_unique<training::Room>(game_, slotFolder());
  panel_ = std::make_unique<TrainingPanel>(*room_, *this);
  hooks_.setTitleNote(QStringLiteral("training"));
  placePanel();
}

void TrainingDriver::placePanel() {
  QWidget* fight = hooks_.fightWindow();
  if (!panel_ || fight == nullptr) return;
  const QRect game = fight->frameGeometry();
  // The panel sits just below the fight window's frame, with their left edges lined up.
  panel_->move(game.left(), game.bottom() + 1);
  panel_->show();
}

void TrainingDriver::keyDown(int code) {
  // Whether Player 1's back or forward key is held chooses the edge that F8 places at.
  if (code == control::kPlayer1Keys[static_cast<int>(control::KeyRole::Back)]) backHeld_ = true;
  if (code == control::kPlayer1Keys[static_cast<int>(control::KeyRole::Forward)]) forwardHeld_ = true;
  room_->keyDown(code);
}

void TrainingDriver::keyUp(int code) {
  if (code == control::kPlayer1Keys[static_cast<int>(control::KeyRole::Back)]) backHeld_ = false;
  if (code == control::kPlayer1Keys[static_cast<int>(control::KeyRole::Forward)]) forwardHeld_ = false;
  room_->keyUp(code);
}

bool TrainingDriver::step() {
  // Slow motion plays one window frame in every two or four.
  if (++frameCount_ % slowness_ != 0) return false;
  frameCount_ = 0;
  room_->advance(stage::kUnitsPerFrame);
  return true;
}

void TrainingDriver::sync() {
  if (panel_) panel_->update();
}

bool TrainingDriver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Only plain keys: Ctrl and Alt belong to the window's own keys.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (event->type() == QEvent::KeyRelease) {
    // The release of a taken key is swallowed. An auto-repeat release leaves the key in taken_
    // because it is still held.
    if (!taken_.contains(key->key())) return false;
    if (!key->isAutoRepeat()) taken_.remove(key->key());
    return true;
  }
  // Auto-repeat presses of a taken key are swallowed too, so holding a training key never runs it
  // twice, while other keys repeat as usual.
  if (key->isAutoRepeat()) return taken_.contains(key->key());
  // trainingKey both tests the key and acts on it; only keys it handles are taken.
  if (!trainingKey(key->key())) return false;
  taken_.insert(key->key());
  return true;
}

bool TrainingDriver::trainingKey(int qtKey) {
  if (!on()) {
    // T, as the title screen says, or F2, the training window's first key.
    if ((qtKey != Qt::Key_T && qtKey != Qt::Key_F2) || !hooks_.titleShows()) return false;
    hooks_.pressFight();
    start();
    return true;
  }
  training::Room& room = *room_;
  switch (qtKey) {
    case Qt::Key_F2: {
      const auto at = std::find(std::begin(kModes), std::end(kModes), room.dummy());
      // The next mode, going from the last back to the first.
      room.setDummy(at + 1 == std::end(kModes) ? kModes[0] : *(at + 1));
      break;
    }
    case Qt::Key_F3:
      if (room.recording()) {
        room.stop();
      } else {
        room.record(slot_);
      }
      break;
    // Each playing key stops a playback under way.
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
      // A playingSlot above 0 means a playback is under way.
      if (room.playingSlot() > 0) {
        room.stop();
      } else if (qtKey == Qt::Key_F6) {
        room.playRandom();
      } else {
        room.play(slot_, qtKey == Qt::Key_F4 ? training::Playback::Once : training::Playback::Loop);
      }
      break;
    case Qt::Key_F7: {
      // Off, then after a hit, after a block, after getting up.
      const auto cue = room.reversal(slot_);
      if (!cue)
        room.setReversal(slot_, training::ReversalCue::Hit);
      else if (*cue == training::ReversalCue::Hit)
        room.setReversal(slot_, training::ReversalCue::Block);
      else if (*cue == training::ReversalCue::Block)
        room.setReversal(slot_, training::ReversalCue::GetUp);
      else
        room.setReversal(slot_, std::nullopt);
      break;
    }
    case Qt::Key_F8:
      // Back held gives Left and wins over forward; forward gives Right; neither gives Centre.
      room.putAt(backHeld_      ? training::Position::Left
                 : forwardHeld_ ? training::Position::Right
                                : training::Position::Centre);
      break;
    case Qt::Key_F9: room.saveState(1); break;
    case Qt::Key_F10: room.loadState(1); break;
    case Qt::Key_F11: room.saveState(2); break;
    case Qt::Key_F12: room.loadState(2); break;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    // Qt::Key_1 to Key_4 are consecutive codes, so subtracting Key_0 gives slots 1 to 4.
    case Qt::Key_4: slot_ = qtKey - Qt::Key_0; break;
    // Slowness runs 1, 2, 4 and then back to 1.
    case Qt::Key_5: slowness_ = slowness_ == 4 ? 1 : slowness_ * 2; break;
    case Qt::Key_6:
      // One frame of the game, whatever the slow motion, while the fight is paused.
      if (!hooks_.paused()) return false;
      room.advance(stage::kUnitsPerFrame);
      hooks_.repaint();
      break;
    default: return false;
  }
  // After every handled key the panel is told the current slot and redrawn.
  if (panel_) {
    panel_->setSlot(slot_);
    panel_->update();
  }
  return true;
}

}  // namespace vantorra::shell
