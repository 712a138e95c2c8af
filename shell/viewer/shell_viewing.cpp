// The window's game as the replay viewer drives it: a jump restores the
// playback's state into the window's game; a take-over hands it to the keyboard.
#include <algorithm>

#include "shell/host/shell.h"

namespace vantorra::shell {

void Shell::replay(ReplayScript script) {
  viewer_ = std::make_unique<Viewer>(script, windows_.fight(),
                                     ViewerHooks{
                                         .seek = [this](std::int64_t frame) { seekReplay(frame); },
                                         .takeOver = [this](bool one, bool two) { return takeOver(one, two); },
                                         .frame = [this] { return deck_.replayFrame(); },
                                         .replaying = [this] { return deck_.replaying(); },
                                         .resultShows = [this] { return windows_.resultBox() != nullptr; },
                                     });
  deck_.replay(std::move(script));
}

int Shell::framesDue() { return viewer_ ? viewer_->framesDue(loop_.stepsDue()) : loop_.stepsDue(); }

void Shell::seekReplay(std::int64_t frame) {
  if (!viewer_ || !deck_.replaying() || paused_) return;
  playback::Playback& playback = viewer_->playback();
  frame = std::clamp(frame, playback.roundStart(), playback.endFrame());
  // The window's game takes the step into the frame itself, so that a result
  // announced in it shows and is written as in play.
  const std::int64_t before = std::max(frame - 1, playback.roundStart());
  playback.seek(before);
  if (ResultBox* box = windows_.resultBox()) {
    dismissingResult_ = true;
    box->close();
    dismissingResult_ = false;
    loop_.setWaiting(false);
    input_.state().resume();
  }
  recordedResultShown_ = false;
  game_.stage().restore(playback.game().stage().save());
  deck_.replayFrom({before, playback.received(), playback.resultsWait(), playback.log().messages});
  // The jump is no blow nor fall: the sounds listen from here.
  fightWatch_.reset(game_);
  if (frame > before) {
    deck_.playDueInput();
    step();
  }
  if (gameListening()) deck_.playDueInput();
  if (deck_.resultsWaitForRecording()) showRecordedResult();
  loop_.standStill();
  windows_.sync(Paint::Now);
  viewer_->show(zoom());
  viewer_->timeline().repaint();
}

bool Shell::takeOver(bool player1, bool player2) {
  if (!deck_.replaying() || !gameListening()) return false;
  deck_.takeOver(player1, player2);
  // The titles say no more of a replay: the round is the players' own.
  windows_.setTitleNote({});
  loop_.standStill();
  windows_.sync();
  return true;
}

}  // namespace vantorra::shell
