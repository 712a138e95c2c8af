#include "playback/playback.h"

#include <algorithm>

#include "tape/play.h"

namespace vantorra::playback {

// The recording's game runs unseen: a result is noted for the dump, the end of the program too.
class Playback::Host : public stage::Platform {
 public:
  explicit Host(game::PlatformLog& log) : log_(log) {}
  void announced(const std::string& text) override { log_.messages.push_back(text); }
  void endProgram() override { log_.ended = true; }

 private:
  game::PlatformLog& log_;
};

Playback::Playback(tape::Tape tape)
    : tape_(std::move(tape)), host_(std::make_unique<Host>(log_)), game_(std::make_unique<game::Game>(*host_)) {
  // The recorded round starts with the step after its click on FIGHT.
  if (tape_.roundStart > 0) roundStart_ = std::min(tape_.entries[tape_.roundStart - 1].frame + 1, tape_.endFrame);
  game_->launch();
  playFirstTime();
  announced_ = log_.messages;
  seek(roundStart_);
}

Playback::~Playback() = default;

void Playback::playFirstTime() {
  MarkerWatch watch;
  watch.reset(*game_);
  kept_.reserve(static_cast<std::size_t>(tape_.endFrame / kFramesBetweenKeptStates) + 1);
  while (true) {
    if (frame_ % kFramesBetweenKeptStates == 0) {
      KeptState& kept = kept_.emplace_back();
      kept.frame = frame_;
      kept.next = next_;
      kept.resultsWait = resultsWait_;
      kept.messages = log_.messages.size();
      kept.ended = log_.ended;
      game_->stage().save(kept.state);
    }
    if (frame_ >= tape_.endFrame) break;
    playEntriesDue();
    step(&watch);
  }
}

void Playback::playEntriesDue() {
  stage::Stage& stage = game_->stage();
  while (next_ < tape_.entries.size() && tape_.entries[next_].frame <= frame_ && !stage.ended()) {
    const tape::Entry& entry = tape_.entries[next_++];
    // A recording that no longer fits the game plays on as it can: what finds nothing does nothing.
    tape::play(stage, entry);
    switch (entry.kind) {
      case tape::Entry::Kind::ResultsWaitForRecording: resultsWait_ = true; break;
      case tape::Entry::Kind::ResultsGoAtOnce:
        resultsWait_ = false;
        while (stage.messageWaiting()) stage.acknowledge();
        break;
      default: break;
    }
  }
}

void Playback::step(MarkerWatch* watch) {
  stage::Stage& stage = game_->stage();
  resultShown_.reset();
  // Once the program has ended the frames pass with nothing to step.
  if (!stage.ended()) stage.advance(stage::kUnitsPerFrame);
  ++frame_;
  if (watch) watch->step(*game_, frame_, markers_);
  if (!stage.messageWaiting() || resultsWait_) return;
  resultShown_ = stage.waitingMessage();
  while (stage.messageWaiting()) stage.acknowledge();
  // The result's reset starts the next round: no blow lands in it.
  if (watch) watch->reset(*game_);
}

void Playback::restore(const KeptState& kept) {
  game_->stage().restore(kept.state);
  frame_ = kept.frame;
  next_ = kept.next;
  resultsWait_ = kept.resultsWait;
  // The results announced by then: the first time through announced every one.
  log_.messages.assign(announced_.begin(), announced_.begin() + static_cast<std::ptrdiff_t>(kept.messages));
  log_.ended = kept.ended;
  resultShown_.reset();
}

void Playback::seek(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, tape_.endFrame);
  // From the state kept last before the frame, so that the step into it is played and its result seen;
  // the game already standing between that state and the frame just plays on.
  const std::int64_t from = frame == 0 ? 0 : (frame - 1) / kFramesBetweenKeptStates;
  if (frame_ > frame || frame_ < from * kFramesBetweenKeptStates) restore(kept_[static_cast<std::size_t>(from)]);
  while (frame_ < frame) {
    playEntriesDue();
    step(nullptr);
  }
}

void Playback::stepForward() { seek(frame_ + 1); }

void Playback::stepBack() { seek(frame_ - 1); }

std::optional<std::int64_t> Playback::nextMarker(std::int64_t after) const {
  for (const Marker& marker : markers_) {
    if (marker.frame > after) return marker.frame;
  }
  return std::nullopt;
}

std::optional<std::int64_t> Playback::previousMarker(std::int64_t before) const {
  std::optional<std::int64_t> found;
  for (const Marker& marker : markers_) {
    if (marker.frame >= before) break;
    found = marker.frame;
  }
  return found;
}

std::string Playback::dump() const {
  const game::Readable readable(*game_, log_);
  std::string text;
  for (const std::string& name : readable.names()) text += name + '=' + readable.read(name).value_or("") + '\n';
  return text;
}

}  // namespace vantorra::playback
