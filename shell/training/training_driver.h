#pragma once

#include <QObject>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "game/game.h"
#include "training/room.h"

namespace vantorra::shell {

class TrainingPanel;

// The training room in the window: it takes the training keys (F2 to F12,
// 1 to 6) ahead of the game, hands the game's keys and frames through the
// room, runs slow motion and frame steps, and keeps the panel beside the
// fight drawn. Off until started; T (or F2) on the title screen starts it.
class TrainingDriver : public QObject {
 public:
  struct Hooks {
    std::function<bool()> titleShows;  // the title screen is up, between rounds
    std::function<void()> pressFight;  // FIGHT on the title screen
    std::function<bool()> paused;      // the fight is paused
    std::function<void()> repaint;     // the windows show the game as it is now
    std::function<void(const QString&)> setTitleNote;
    std::function<QWidget*()> fightWindow;
  };

  TrainingDriver(game::Game& game, Hooks hooks);
  ~TrainingDriver() override;

  // The room opens: Player 2 becomes the dummy, the clock stands still.
  void start();
  bool on() const { return room_ != nullptr; }
  training::Room* room() const { return room_.get(); }

  void keyDown(int code);
  void keyUp(int code);
  // One window frame: whether the game moved (slow motion lets frames pass).
  bool step();
  // The panel follows the game.
  void sync();

  // The speed of slow motion: every frame, every second, every fourth.
  int slowness() const { return slowness_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool trainingKey(int qtKey);
  void placePanel();

  game::Game& game_;
  Hooks hooks_;
  std::unique_ptr<training::Room> room_;
  std::unique_ptr<TrainingPanel> panel_;
  QSet<int> taken_;  // keys whose press was taken: their releases go no further
  bool backHeld_ = false, forwardHeld_ = false;
  int slot_ = 1;  // the slot the record and play keys work on
  int slowness_ = 1;
  int frameCount_ = 0;
};

}  // namespace vantorra::shell
