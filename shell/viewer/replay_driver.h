#pragma once

#include <cstdint>
#include <memory>

#include "shell/host/local_driver.h"
#include "shell/viewer/viewer.h"

namespace vantorra::shell {

// A recording shown in the window: its keys and clicks play the game, the
// player's do not. The rounds before the recorded one are played at once. The
// viewer under the fight pauses, steps, seeks and hands fighters over; once the
// replay has ended, or a fighter is taken over, the game is the players' own.
class ReplayDriver : public LocalDriver {
 public:
  ReplayDriver(LocalPlay play, ReplayScript script);

  void frame() override;

  Viewer& viewer() { return *viewer_; }
  // The replay jumps to the frame (counted from launch): the game stands as the recording had it there.
  void seek(std::int64_t frame);
  // The keyboard takes over the fighters named from where the replay stands;
  // the recording plays the others, and the round is recorded anew. Not
  // while a result waits: false then.
  bool takeOver(bool player1, bool player2);

 protected:
  void acknowledge() override;
  void launched() override;
  int framesDue() override { return viewer_->framesDue(play_.loop.stepsDue()); }
  bool stepsOn() override;
  void stepped() override;
  bool keysPlay() override { return !play_.deck.replaying(); }
  // After a take-over the recording plays the fighters the keyboard did not take.
  bool keyboardPlays(int keyCode) override { return play_.deck.keyboardPlays(keyCode); }
  bool resultsWaitForRecording() override { return play_.deck.resultsWaitForRecording(); }

 private:
  // The windows say a replay plays, and once it has ended the game is the players'.
  void followReplay();
  // A recording whose results wait for its acknowledge lines plays on while one shows, as the match did.
  void replayFrames();
  // Its result box opens and closes with the result; OK only closes the box.
  void showRecordedResult();

  std::unique_ptr<Viewer> viewer_;
  bool recordedResultShown_ = false;
  bool dismissingResult_ = false;  // a seek closes the result box: nothing is acknowledged
};

}  // namespace vantorra::shell
