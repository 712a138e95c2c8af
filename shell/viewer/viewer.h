#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "playback/playback.h"
#include "shell/viewer/timeline.h"
#include "tape/tape.h"

namespace vantorra::shell {

// What the viewer asks of the window's game.
struct ViewerHooks {
  // Brings the window's game to the frame of the replay.
  std::function<void(std::int64_t frame)> seek;
  // The keyboard takes over the fighters named and the round goes on as a
  // game; false where it cannot now (a result waits).
  std::function<bool(bool player1, bool player2)> takeOver;
  // The frame the window's game stands at.
  std::function<std::int64_t()> frame;
  // Whether the replay still shows (it ends when its round is over and the title screen shows).
  std::function<bool()> replaying;
  // Whether the result box is open: Return, Space and Escape are then its own.
  std::function<bool()> resultShows;
};

// A replay to study, in the fight window: Space pauses and resumes; paused,
// Right steps a frame on and Left a frame back; Up and Down play faster and
// slower (1/4, 1/2, 1, 2 and 4 times); Home and End jump to the round's start
// and end, Page Up and Page Down to the previous and next marker; 1, 2 and 3
// hand Player 1, Player 2 or both to the keyboard. While it shows, no key of
// the keyboard reaches the game.
class Viewer : public QObject {
 public:
  Viewer(tape::Tape tape, QWidget& fightWindow, ViewerHooks hooks);
  ~Viewer() override;

  bool viewing() const { return !takenOver_ && hooks_.replaying(); }
  bool paused() const { return paused_; }
  void setPaused(bool paused);
  // Speeds as a step from normal: -2 (1/4) to +2 (4 times).
  int speed() const { return speed_; }
  void setSpeed(int speed);
  // The frames real time's steps come to at the speed; none while paused.
  int framesDue(int steps);

  // Jumps to a frame of the round, which the window shows at once.
  void seek(std::int64_t frame);
  // Takes over the fighters: the viewer is done.
  void takeOver(bool player1, bool player2);
  // The timeline follows the window's game (zoom 1 to 4).
  void show(int zoom);

  playback::Playback& playback() { return *playback_; }
  Timeline& timeline() { return *timeline_; }
  // The word the timeline shows on how it plays.
  QString state() const;

  static constexpr int kSlowest = -2;
  static constexpr int kFastest = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool key(int qtKey);

  std::unique_ptr<playback::Playback> playback_;
  Timeline* timeline_;  // owned by the fight window
  ViewerHooks hooks_;
  bool paused_ = false;
  bool takenOver_ = false;
  int speed_ = 0;
  int owed_ = 0;  // quarter steps owed at slow speeds
};

}  // namespace vantorra::shell
