#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/readable.h"
#include "playback/markers.h"
#include "stage/snapshot.h"
#include "tape/tape.h"

namespace vantorra::playback {

// A recording held for study: it can stand at any frame, step either way
// and jump anywhere. The whole recording is played once at the start, faster
// than real time, keeping the game's state every second and the round's
// markers; a jump restores the nearest state kept before the frame and plays
// forward from there. The game is its own: nothing here is seen or heard.
//
// Frame F is the game after F window frames from launch, having received
// everything recorded before frame F (what the runner's `frames F` shows).
// Results go the moment they come, as in the runner, unless the recording
// makes them wait for its own acknowledge lines.
class Playback {
 public:
  static constexpr std::int64_t kFramesBetweenKeptStates = 60;  // one second

  explicit Playback(tape::Tape tape);
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  std::int64_t frame() const { return frame_; }
  // The first frame of the recorded round: the rounds before it lead up to it.
  std::int64_t roundStart() const { return roundStart_; }
  std::int64_t endFrame() const { return tape_.endFrame; }
  const tape::Tape& tape() const { return tape_; }
  // How many of the recording's entries the game has received by this frame.
  std::size_t received() const { return next_; }
  // Whether results wait for the recording's own acknowledge lines here.
  bool resultsWait() const { return resultsWait_; }

  // Brings the game to the frame (0 to the end frame).
  void seek(std::int64_t frame);
  // One frame on, none past the end.
  void stepForward();
  // One frame back, none before launch.
  void stepBack();

  // Every marker of the recording, by frame.
  const std::vector<Marker>& markers() const { return markers_; }
  // The nearest marker's frame after (or before) the frame, if any.
  std::optional<std::int64_t> nextMarker(std::int64_t after) const;
  std::optional<std::int64_t> previousMarker(std::int64_t before) const;

  // The game as it stands at the frame, and what it has announced.
  game::Game& game() { return *game_; }
  const game::PlatformLog& log() const { return log_; }
  // The result announced in the step that brought the game to this frame, if any.
  const std::optional<std::string>& resultShown() const { return resultShown_; }
  // Every readable name and its value, a line each, as the runner's dump prints them.
  std::string dump() const;

 private:
  class Host;
  struct KeptState {
    std::int64_t frame = 0;
    std::size_t next = 0;  // the first entry not yet received
    bool resultsWait = false;
    std::size_t messages = 0;
    bool ended = false;
    stage::Snapshot state;
  };

  void playFirstTime();
  void playEntriesDue();
  // One frame on; a watch, on the first time through, notes the markers.
  void step(MarkerWatch* watch);
  void restore(const KeptState& kept);

  tape::Tape tape_;
  game::PlatformLog log_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<game::Game> game_;
  std::vector<KeptState> kept_;  // one every kFramesBetweenKeptStates, from frame 0
  std::vector<Marker> markers_;
  std::int64_t frame_ = 0;
  std::int64_t roundStart_ = 0;
  std::size_t next_ = 0;
  bool resultsWait_ = false;
  std::optional<std::string> resultShown_;
  std::vector<std::string> announced_;  // every result of the recording, in order
};

}  // namespace vantorra::playback
