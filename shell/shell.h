#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <memory>

#include "game/game.h"
#include "shell/frame_pacer.h"
#include "shell/game_pads.h"
#include "shell/held_key_repeater.h"
#include "shell/key_relay.h"
#include "shell/recording_folder.h"
#include "shell/replay_script.h"
#include "shell/screen_window.h"
#include "shell/session_recorder.h"
#include "shell/zoom_keys.h"
#include "sim/readable.h"
#include "stage/platform.h"

namespace vantorra::shell {

// The game in real windows: both screens, the keyboard, the mouse and a real
// clock driving the game's virtual one in fixed 1/60 s steps.
class Shell : public stage::Platform {
 public:
  // holdBackReleases: whether key releases may be halves of auto-repeat pairs
  // (false where the window system reports repeats as presses alone);
  // repeatTiming: how every held key repeats.
  explicit Shell(bool holdBackReleases = true, RepeatTiming repeatTiming = {});
  ~Shell() override;

  // Launches the game: the fight screen loads, opens and its round runs.
  void start();

  game::Game& game() { return game_; }
  ScreenWindow& fightWindow() { return *fightWindow_; }
  ScreenWindow& titleWindow() { return *titleWindow_; }

  // Both screens drawn the given whole number of times larger (1 to 4). The
  // virtual clock takes no steps for the time the windows took to resize.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  // Told when the player changes the zoom with Ctrl+Plus, Ctrl+Minus or Ctrl+0.
  std::function<void(int)> onZoomChanged;
  // Every round from now on is kept in the folder, from launch to its result.
  void recordInto(const QString& folder) { recordings_.emplace(folder); }
  // At every result the state is written to the file, as the runner's dump prints it.
  void dumpAtResult(const QString& file) { dumpFile_ = file; }
  // Shows a recording instead of a game: keys and clicks do not reach the game.
  // Call before start; the rounds before the recorded one are played at once.
  void replay(ReplayScript script) { replay_ = std::move(script); }

  // Game controllers play beside the keyboard, through the same repeater.
  void usePads(std::unique_ptr<GamePads> pads) { pads_ = std::move(pads); }

  void showMessage(const std::string& text) override;
  void endProgram() override;

 private:
  void frame();
  void syncWindows();
  // A key went down or up at the keyboard; the repeater decides what the game hears.
  void heard(const KeyAction& action);
  void deliver(const KeyAction& action);
  void click(stage::CommandButton& button);
  // Keys and clicks wait while a handler waits in the message box: handlers never overlap.
  bool handlerRunning() { return game_.stage().clock().inTick(); }
  void deliverWaitingKeys();
  void stepZoom(ZoomStep step);
  void step();
  void saveRecording();
  void writeDump();
  std::int64_t frameNumber() { return game_.stage().clock().now() / stage::kUnitsPerFrame; }
  void replayDueEvents(std::size_t until);
  bool replayOver();

  game::Game game_;
  std::unique_ptr<ScreenWindow> fightWindow_;
  std::unique_ptr<ScreenWindow> titleWindow_;
  QElapsedTimer clock_;
  HeldKeyRepeater keyRepeater_;
  std::unique_ptr<KeyRelay> keys_;
  FramePacer pacer_;
  QTimer frameTimer_;
  std::deque<KeyAction> waitingKeys_;
  int zoom_ = 1;
  ZoomKeys zoomKeys_;
  bool ended_ = false;
  sim::PlatformLog log_;  // what a dump reports of the message boxes
  SessionRecorder recorder_;
  std::optional<RecordingFolder> recordings_;
  bool resultInStep_ = false;
  QString dumpFile_;
  std::optional<ReplayScript> replay_;
  std::size_t replayNext_ = 0;
  bool replayingAhead_ = false;
  std::unique_ptr<GamePads> pads_;  // no message box while earlier rounds are played at once
};

}  // namespace vantorra::shell
