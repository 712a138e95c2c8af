#include "shell/session/tape_deck.h"

#include <QFile>
#include <iostream>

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
  const game::Readable readable(game_, log_);
  std::string text;
  for (const std::string& name : readable.names()) text += name + '=' + readable.read(name).value_or("") + '\n';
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
  if (replaying()) play(replay_->entries.size(), {});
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
