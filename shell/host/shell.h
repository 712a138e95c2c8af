#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "shell/host/driver.h"
#include "shell/host/host_loop.h"
#include "shell/host/match_driver.h"
#include "shell/input/input_path.h"
#include "shell/input/window_keys.h"
#include "shell/input/zoom_keys.h"
#include "shell/session/tape_deck.h"
#include "shell/sound/fight_watch.h"
#include "shell/sound/speaker.h"
#include "shell/training/training_driver.h"
#include "shell/view/game_windows.h"
#include "shell/view/move_list_window.h"
#include "shell/viewer/replay_driver.h"
#include "stage/platform.h"

namespace vantorra::shell {

// The game in real windows: it joins the game, its windows, the input path,
// the tape deck and the host loop, whose real clock drives the game's virtual
// one in fixed 1/60 s steps. Its driver says how the game moves: a local
// game, a replay or a match, whose session holds the game. The window's keys,
// the zoom, the sound, the move list and the recording serve all three.
class Shell : public stage::Platform {
 public:
  // holdBackReleases: whether key releases may be halves of auto-repeat pairs
  // (false where the window system reports repeats as presses alone);
  // repeatTiming: how every held key repeats.
  explicit Shell(bool holdBackReleases = true, RepeatTiming repeatTiming = {});
  // A match against another machine.
  Shell(const OnlineOptions& online, bool holdBackReleases, RepeatTiming repeatTiming);
  ~Shell() override;

  // Launches the game: the fight screen loads, opens and its round runs. A
  // match starts waiting or joining instead: its outcome at once when it cannot.
  std::optional<MatchOutcome> start();
  // The match played, or null in a local game or a replay.
  MatchDriver* match() const { return match_; }

  game::Game& game() { return game_; }
  ScreenWindow& fightWindow() { return windows_.fight(); }
  ScreenWindow& titleWindow() { return windows_.title(); }
  GameWindows& windows() { return windows_; }
  TapeDeck& deck() { return deck_; }

  // Both screens drawn the given whole number of times larger (1 to 4). The
  // virtual clock takes no steps for the time the windows took to resize.
  void setZoom(int zoom);
  int zoom() const { return windows_.zoom(); }
  // Told when the player changes the zoom with Ctrl+Plus, Ctrl+Minus or Ctrl+0.
  std::function<void(int)> onZoomChanged;
  // Told when Ctrl+Plus asks for a zoom too large for the display: the zoom stays.
  std::function<void(int wanted)> onZoomRefused;
  // Every round from now on is kept in the folder, from launch to its result.
  void recordInto(const QString& folder) { deck_.recordInto(folder); }
  // At every result the state is written to the file, as the runner's dump prints it.
  void dumpAtResult(const QString& file) { deck_.dumpAtResult(file); }
  // Shows a recording instead of a game: keys and clicks do not reach the game.
  // Call before start; the rounds before the recorded one are played at once.
  // The viewer under the fight pauses, steps, seeks and hands fighters over.
  void replay(ReplayScript script);
  // The replay's viewer, or null when no recording is shown.
  Viewer* viewer() const { return replay_ ? &replay_->viewer() : nullptr; }
  // The replay jumps to the frame (counted from launch): the game stands as the recording had it there.
  void seekReplay(std::int64_t frame) {
    if (replay_) replay_->seek(frame);
  }
  // The keyboard takes over the fighters named from where the replay stands;
  // the recording plays the others, and the round is recorded anew. Not
  // while a result waits: false then.
  bool takeOver(bool player1, bool player2) { return replay_ && replay_->takeOver(player1, player2); }

  // Game controllers play beside the keyboard, through the same input state.
  void usePads(std::unique_ptr<GamePads> pads) { input_.usePads(std::move(pads)); }

  // The fight's sounds: every step is watched for what it sounds for. M mutes them.
  void useSpeaker(std::unique_ptr<Speaker> speaker) { speaker_ = std::move(speaker); }
  Speaker* speaker() const { return speaker_.get(); }
  // Told when the player mutes or unmutes the sound with M.
  std::function<void(bool)> onMutedChanged;

  // The move list (F1), or null before it was first opened.
  MoveListWindow* moveList() const { return moveList_.get(); }

  // The training room opens on the fight under way (T or F2 on the title screen, --training).
  void startTraining() { training_->start(); }
  TrainingDriver& training() { return *training_; }

  // Ends the game as a window's close box does: a signal to stop, a window lost.
  void close();

  // A paused fight holds the virtual clock and shows "Paused" over the fight
  // screen; every held key is let go first. Only while the fight screen shows
  // and no result waits.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // A key of the window's own (pause, the title screen's keys, ...): whether it was taken.
  bool windowKey(WindowKey key, bool repeat = false);

  // A result announced: the state it was announced in is noted for the dump.
  void announced(const std::string& text) override;
  void endProgram() override;

 private:
  void frame();
  // The fight's sounds of the step just played.
  void listen();
  // The window's parts a local game or a replay plays in.
  LocalPlay localPlay();
  // Keys and clicks wait while a handler runs (they never overlap) and while a result waits.
  bool gameListening() { return !game_.stage().clock().inTick() && !game_.stage().messageWaiting(); }
  void stepZoom(ZoomStep step);
  // Clicks a button of the title screen as the mouse would.
  void pressTitleButton(std::string_view name);

  std::unique_ptr<Driver> driver_;
  MatchDriver* match_ = nullptr;         // the driver, in a match
  ReplayDriver* replay_ = nullptr;       // the driver, while a recording is shown
  std::unique_ptr<game::Game> ownGame_;  // a local game's or a replay's; a match's is its session's
  game::Game& game_;
  GameWindows windows_;
  HostLoop loop_;
  InputPath input_;
  TapeDeck deck_;
  ZoomKeys zoomKeys_;
  WindowKeys windowKeys_;
  FightWatch fightWatch_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<MoveListWindow> moveList_;
  std::unique_ptr<TrainingDriver> training_;
  bool ended_ = false;
  bool paused_ = false;
};

}  // namespace vantorra::shell
