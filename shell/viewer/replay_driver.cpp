#include "shell/viewer/replay_driver.h"

#include <algorithm>

namespace vantorra::shell {

ReplayDriver::ReplayDriver(LocalPlay play, ReplayScript script) : LocalDriver(std::move(play)) {
  viewer_ = std::make_unique<Viewer>(script, play_.windows.fight(),
                                     ViewerHooks{
                                         .seek = [this](std::int64_t frame) { seek(frame); },
                                         .takeOver = [this](bool one, bool two) { return takeOver(one, two); },
                                         .frame = [this] { return play_.deck.replayFrame(); },
                                         .replaying = [this] { return play_.deck.replaying(); },
                                         .resultShows = [this] { return play_.windows.resultBox() != nullptr; },
                                     });
  play_.deck.replay(std::move(script));
}

void ReplayDriver::launched() {
  play_.deck.playAhead([this] { step(); });
  followReplay();
}

void ReplayDriver::frame() {
  followReplay();
  if (play_.deck.resultsWaitForRecording() && !play_.paused()) {
    replayFrames();
    play_.windows.sync();
    play_.training.sync();
  } else {
    LocalDriver::frame();
  }
  viewer_->show(play_.windows.zoom());
}

bool ReplayDriver::stepsOn() {
  // After a take-over the recording still plays the fighters not taken.
  play_.deck.playDueInput();
  // A replay that ends mid-round leaves the game where it ended.
  return !(play_.deck.replaying() && play_.deck.replayOver());
}

void ReplayDriver::stepped() {
  if (gameListening()) play_.deck.playDueInput();
  followReplay();
}

void ReplayDriver::acknowledge() {
  if (dismissingResult_) return;
  LocalDriver::acknowledge();
}

void ReplayDriver::followReplay() {
  TapeDeck& deck = play_.deck;
  if (!deck.replaying()) return;
  if (!deck.replayOver()) {
    play_.windows.setTitleNote(QStringLiteral("replay of round %1").arg(deck.replayedRound()));
    return;
  }
  play_.windows.setTitleNote(QStringLiteral("Replay ended"));
  // Once the result is closed and the title screen shows, FIGHT plays on and Exit quits.
  if (gameListening() && !play_.game.stage().fight().visible()) deck.endReplay();
}

void ReplayDriver::replayFrames() {
  for (int steps = framesDue(); steps > 0 && !play_.game.stage().ended(); --steps) {
    play_.deck.playDueInput();
    if (play_.deck.replayOver()) break;
    step();
  }
  play_.deck.playDueInput();
  showRecordedResult();
}

void ReplayDriver::showRecordedResult() {
  const stage::Stage& stage = play_.game.stage();
  if (!stage.messageWaiting()) {
    recordedResultShown_ = false;
    if (ResultBox* box = play_.windows.resultBox()) box->close();
    return;
  }
  if (recordedResultShown_) return;
  recordedResultShown_ = true;
  play_.windows.showResult(stage.waitingMessage(), [] {});
}

// A jump restores the playback's state into the window's game.
void ReplayDriver::seek(std::int64_t frame) {
  if (!play_.deck.replaying() || play_.paused()) return;
  playback::Playback& playback = viewer_->playback();
  frame = std::clamp(frame, playback.roundStart(), playback.endFrame());
  // The window's game takes the step into the frame itself, so that a result
  // announced in it shows and is written as in play.
  const std::int64_t before = std::max(frame - 1, playback.roundStart());
  playback.seek(before);
  if (ResultBox* box = play_.windows.resultBox()) {
    dismissingResult_ = true;
    box->close();
    dismissingResult_ = false;
    play_.loop.setWaiting(false);
    play_.input.state().resume();
  }
  recordedResultShown_ = false;
  play_.game.stage().restore(playback.game().stage().save());
  play_.deck.replayFrom({before, playback.received(), playback.resultsWait(), playback.log().messages});
  // The jump is no blow nor fall: the sounds listen from here.
  play_.sounds.listenFromHere();
  if (frame > before) {
    play_.deck.playDueInput();
    step();
  }
  if (gameListening()) play_.deck.playDueInput();
  if (play_.deck.resultsWaitForRecording()) showRecordedResult();
  play_.loop.standStill();
  play_.windows.sync(Paint::Now);
  viewer_->show(play_.windows.zoom());
  viewer_->timeline().repaint();
}

bool ReplayDriver::takeOver(bool player1, bool player2) {
  if (!play_.deck.replaying() || !gameListening()) return false;
  play_.deck.takeOver(player1, player2);
  // The titles say no more of a replay: the round is the players' own.
  play_.windows.setTitleNote({});
  play_.loop.standStill();
  play_.windows.sync();
  return true;
}

}  // namespace vantorra::shell
