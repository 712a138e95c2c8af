#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/readable.h"
#include "shell/session/recording_folder.h"
#include "shell/session/replay_script.h"
#include "shell/session/session_recorder.h"

namespace vantorra::shell {

// What the window keeps of a game and what it plays back, as a tape deck
// does: the recording of every round, a recording shown instead of a game,
// and the state written at every result.
class TapeDeck {
 public:
  explicit TapeDeck(game::Game& game) : game_(game) {}

  // Every round from now on is kept in the folder, from launch to its result.
  void recordInto(const QString& folder) { recordings_.emplace(folder); }
  // At every result the state is written to the file, as the runner's dump prints it.
  void dumpAtResult(const QString& file) { dumpFile_ = file; }
  // Shows a recording instead of a game; the player's keys and clicks do not reach it.
  void replay(ReplayScript script) { replay_ = std::move(script); }
  bool replaying() const { return replay_.has_value() && !replayEnded_; }
  // The round the replay shows (1 for the first after launch).
  int replayedRound() const { return replay_ ? replay_->round() : 0; }
  // The replay has been shown: from now on the players' keys and clicks reach
  // the game, and its rounds are recorded as if they had been played here.
  void endReplay() { replayEnded_ = true; }
  // The replay stands at the frame the playback's game stands at, which the
  // window's game has just been given: the recording's entries from next on
  // are still to come, and the results announced so far are these.
  struct ReplayPlace {
    std::int64_t frame = 0;
    std::size_t next = 0;
    bool resultsWaitForRecording = false;
    std::vector<std::string> messages;
  };
  void replayFrom(const ReplayPlace& place);
  // The frame the replay stands at, counted from launch.
  std::int64_t replayFrame() const { return framesStepped_; }
  // The round goes on from here as the players' own: the keyboard plays the
  // fighters taken over, the recording goes on playing the others' keys,
  // and the round is recorded from the recording's own frames so far.
  void takeOver(bool player1, bool player2);
  // Whether a key of the keyboard reaches the game: after a take-over only
  // the keys of the fighters taken over do.
  bool keyboardPlays(int keyCode) const;
  // True while the rounds before the recorded one are played at once.
  bool playingAhead() const { return playingAhead_; }

  // What the game received, at the virtual time it did.
  void keyDown(int keyCode) { recorder_.keyDown(now(), keyCode); }
  void keyUp(int keyCode) { recorder_.keyUp(now(), keyCode); }
  void click(std::string_view button);
  // A round starts: at launch and at every click on FIGHT.
  void roundStarted() { recorder_.roundStarted(now()); }

  // The judge announced a result: kept for the dump, which is written now.
  void resultAnnounced(const std::string& text);
  // A result was decided in the step that ends at end: the round's recording is saved.
  void saveRound(stage::VirtualTime end);
  void programEnded() { log_.ended = true; }

  // Plays the recording's rounds before the one it shows, stepping the game with step.
  void playAhead(const std::function<void()>& step);
  // Gives the game the recorded input due by now.
  void playDueInput();
  // The recording has been played to its end.
  bool replayOver() const;
  // The host stepped the game one frame.
  void stepped() { ++framesStepped_; }
  // The recording's results wait for its own acknowledge lines (a recorded
  // online match): frames go on while one shows, the game standing still.
  bool resultsWaitForRecording() const { return replaying() && resultsWaitForRecording_; }

 private:
  stage::VirtualTime now() const { return game_.stage().clock().now(); }
  void play(std::size_t until, const std::function<void()>& step);
  void writeDump();

  game::Game& game_;
  game::PlatformLog log_;  // what a dump reports of the message boxes
  SessionRecorder recorder_;
  std::optional<RecordingFolder> recordings_;
  QString dumpFile_;
  std::optional<ReplayScript> replay_;
  std::size_t replayNext_ = 0;
  // A recording counts the host's frames: while results go at once they are
  // the game's own, and while a result waits for the recording they go on.
  std::int64_t framesStepped_ = 0;
  bool resultsWaitForRecording_ = false;
  bool playingAhead_ = false;
  bool replayEnded_ = false;
  // After a take-over: the fighters the keyboard plays; the recording plays the others.
  bool takenOver_[2] = {false, false};
  bool followingRecording_ = false;
};

}  // namespace vantorra::shell
