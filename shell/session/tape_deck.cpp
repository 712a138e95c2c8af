#include "shell/session/tape_deck.h"

#include <QFile>
#include <algorithm>
#include <iostream>

#include "control/keys.h"
#include "tape/play.h"

namespace vantorra::shell {

void TapeDeck::click(std::string_view button) {
  recorder_.click(now(), button);
  if (button == kFightButton) recorder_.roundStarted(now());
}

void TapeDeck::resultAnnounced(const std::string& text) {
  log_.messages.push_back(text);
  if (!dumpFile_.isEmpty()) writeDump();
}

void TapeDeck::saveRound(stage::VirtualTime end) {
  if (!recordings_ || replaying()) return;
  QString error;
  const QString saved = recordings_->save(recorder_.script(end), error);
  if (saved.isEmpty()) std::cerr << "vantorra: the round is not recorded: " << error.toStdString() << '\n';
}

void TapeDeck::writeDump() {
  const std::string text = game::Readable(game_, log_).dump();
  QFile file(dumpFile_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    std::cerr << "vantorra: cannot write " << dumpFile_.toStdString() << '\n';
  }
}

void TapeDeck::playAhead(const std::function<void()>& step) {
  if (!replay_) return;
  playingAhead_ = true;
  play(replay_->roundStart, step);
  playingAhead_ = false;
}

void TapeDeck::playDueInput() {
  if (replaying() || followingRecording_) play(replay_->entries.size(), {});
}

void TapeDeck::replayFrom(const ReplayPlace& place) {
  framesStepped_ = place.frame;
  replayNext_ = place.next;
  resultsWaitForRecording_ = place.resultsWaitForRecording;
  log_.messages = place.messages;
}

namespace {

// The player whose key it is (1 or 2), or 0 for a key of neither.
int playerOf(int keyCode) {
  if (control::roleOf(control::kPlayer1Keys, keyCode)) return 1;
  if (control::roleOf(control::kPlayer2Keys, keyCode)) return 2;
  return 0;
}

}  // namespace

void TapeDeck::takeOver(bool player1, bool player2) {
  if (!replaying()) return;
  // What the game received up to here is the recording's: the new round's recording starts with it.
  recorder_ = SessionRecorder{};
  recorder_.roundStarted(0);
  for (std::size_t i = 0; i < replayNext_; ++i) {
    const ReplayEvent& event = replay_->entries[i];
    const stage::VirtualTime at = event.frame * stage::kUnitsPerFrame;
    switch (event.kind) {
      case ReplayEvent::Kind::KeyDown: recorder_.keyDown(at, event.keyCode); break;
      case ReplayEvent::Kind::KeyUp: recorder_.keyUp(at, event.keyCode); break;
      case ReplayEvent::Kind::Click:
        recorder_.click(at, event.button);
        if (event.button == kFightButton) recorder_.roundStarted(at);
        break;
      default: break;
    }
  }
  takenOver_[0] = player1;
  takenOver_[1] = player2;
  followingRecording_ = !(player1 && player2);
  replayEnded_ = true;
  // The keyboard holds nothing yet: the keys the recording held for the fighters taken over are let go.
  std::vector<int> held;
  for (std::size_t i = 0; i < replayNext_; ++i) {
    const ReplayEvent& event = replay_->entries[i];
    if (event.kind == ReplayEvent::Kind::KeyDown && std::find(held.begin(), held.end(), event.keyCode) == held.end())
      held.push_back(event.keyCode);
    if (event.kind == ReplayEvent::Kind::KeyUp) std::erase(held, event.keyCode);
  }
  for (int keyCode : held) {
    if (playerOf(keyCode) == 0 || !keyboardPlays(keyCode)) continue;
    game_.stage().keyUp(keyCode);
    keyUp(keyCode);
  }
}

bool TapeDeck::keyboardPlays(int keyCode) const {
  if (!followingRecording_) return true;
  const int player = playerOf(keyCode);
  return player == 0 || takenOver_[player - 1];
}

// Input recorded before frame n reached the game before the step to frame n + 1.
void TapeDeck::play(std::size_t until, const std::function<void()>& step) {
  stage::Stage& stage = game_.stage();
  while (replayNext_ < until && !stage.ended()) {
    const ReplayEvent& event = replay_->entries[replayNext_];
    if (event.frame > framesStepped_) {
      if (!step) return;
      step();
      continue;
    }
    ++replayNext_;
    // After a take-over the recording plays only the keys of the fighters not taken over.
    if (followingRecording_) {
      const bool key = event.kind == ReplayEvent::Kind::KeyDown || event.kind == ReplayEvent::Kind::KeyUp;
      if (!key || keyboardPlays(event.keyCode)) continue;
    }
    // Nothing, where no result waits or the button's screen is hidden: a recording that no longer fits
    // the game plays on as it can. What the game received is recorded as it was, so the game may go on
    // after the replay.
    if (tape::play(stage, event) == tape::Played::Done) {
      switch (event.kind) {
        case ReplayEvent::Kind::KeyDown: keyDown(event.keyCode); break;
        case ReplayEvent::Kind::KeyUp: keyUp(event.keyCode); break;
        case ReplayEvent::Kind::Click: click(event.button); break;
        default: break;
      }
    }
    switch (event.kind) {
      case ReplayEvent::Kind::ResultsWaitForRecording: resultsWaitForRecording_ = true; break;
      case ReplayEvent::Kind::ResultsGoAtOnce:
        resultsWaitForRecording_ = false;
        while (stage.messageWaiting()) stage.acknowledge();
        break;
      default: break;
    }
  }
}

bool TapeDeck::replayOver() const {
  return replay_ && replayNext_ == replay_->entries.size() && framesStepped_ >= replay_->endFrame;
}

}  // namespace vantorra::shell
