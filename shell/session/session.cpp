/*
 * Session sits between the window's game and its recorder, recording folder, dump file and an
 * optional replay. Input the game receives is passed to the recorder at the stage clock's time.
 * resultAnnounced writes the dump and saveRound saves the round's recording. play feeds replay
 * events to the stage in order, with replayNext_ as the cursor and framesStepped_ as the frame
 * reached.
 */
#include "shell/session/session.h"

#include <QFile>
#include <iostream>

namespace vantorra::shell {

void Session::click(std::string_view button) {
  recorder_.click(now(), button);
  // A FIGHT click is kept twice at the same time: first as a click, then as a round start.
  if (button == kFightButton) recorder_.roundStarted(now());
}

void Session::resultAnnounced(const std::string& text) {
  log_.messages.push_back(text);
  if (!dumpFile_.isEmpty()) writeDump();
}

void Session::saveRound(stage::VirtualTime end) {
  // Nothing is saved without a folder or while a replay plays, so a replay is never recorded
  // again.
  if (!recordings_ || replaying()) return;
  QString error;
  const QString saved = recordings_->save(recorder_.script(end), error);
  // A failed save is only reported on stderr and the game goes on.
  if (saved.isEmpty()) std::cerr << "vantorra: the round is not recorded: " << error.toStdString() << '\n';
}

void Session::writeDump() {
  const std::string text = game::Readable(game_, log_).dump();
  QFile file(dumpFile_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    std::cerr << "vantorra: cannot write " << dumpFile_.toStdString() << '\n';
  }
}

void Session::playAhead(const std::function<void()>& step) {
  if (!replay_) return;
  // playingAhead_ is true only while play runs, so code reached through step sees it set.
  playingAhead_ = true;
  play(replay_->roundStart, step);
  playingAhead_ = false;
}

void Session::playDueInput() {
  // With no step function, play returns at the first event not yet due, so only events up to
  // framesStepped_ are given.
  if (replaying()) play(replay_->events.size(), {});
}

// Input recorded before frame n reached the game before the step to frame n + 1.
void Session::play(std::size_t until, const std::function<void()>& step) {
  stage::Stage& stage = game_.stage();
  while (replayNext_ < until && !stage.ended()) {
    const ReplayEvent& event = replay_->events[replayNext_];
    // An event stamped frame 3 waits until framesStepped_ reaches 3, and step is called meanwhile.
    // The loop only moves on once step advances framesStepped_ or the stage ends.
    if (event.frame > framesStepped_) {
      if (!step) return;
      step();
      continue;
    }
    // The cursor moves before the event acts, so an event that has no effect is still used up.
    ++replayNext_;
    switch (event.kind) {
      // What the game received is recorded as it was, so the game may go on after the replay.
      case ReplayEvent::Kind::KeyDown:
        keyDown(event.keyCode);
        stage.keyDown(event.keyCode);
        break;
      case ReplayEvent::Kind::KeyUp:
        keyUp(event.keyCode);
        stage.keyUp(event.keyCode);
        break;
      case ReplayEvent::Kind::Click:
        // The fight screen is tried before the title screen. The first visible screen holding a
        // CommandButton of that name takes the click; with none, the click is dropped.
        for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
          auto* button = stage::as<stage::CommandButton>(screen->find(event.button));
          if (button != nullptr && screen->visible()) {
            click(event.button);
            stage.click(*button);
            break;
          }
        }
        break;
      // Nothing, where no result waits: a recording that no longer fits the game plays on as it can.
      case ReplayEvent::Kind::Acknowledge: stage.acknowledge(); break;
      case ReplayEvent::Kind::ResultsWaitForRecording: resultsWaitForRecording_ = true; break;
      case ReplayEvent::Kind::ResultsGoAtOnce:
        resultsWaitForRecording_ = false;
        while (stage.messageWaiting()) stage.acknowledge();
        break;
    }
  }
}

bool Session::replayOver() const {
  // Both conditions are needed, so trailing frames recorded after the last event still play before
  // the replay counts as over.
  return replay_ && replayNext_ == replay_->events.size() && framesStepped_ >= replay_->endFrame;
}

}  // namespace vantorra::shell
