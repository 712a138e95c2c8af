#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/game.h"
#include "stage/snapshot.h"
#include "training/frame_meter.h"
#include "training/input_display.h"
#include "training/slot.h"

namespace vantorra::training {

// What the dummy (Player 2) does while nobody plays it.
enum class DummyMode : std::uint8_t { Stand, Duck, Block, BlockAfterFirst, Cpu };
// When a reversal starts its slot: the first frame the dummy can act after this.
enum class ReversalCue : std::uint8_t { Hit, Block, GetUp };
enum class Playback : std::uint8_t { Once, Loop, Random };
enum class Position : std::uint8_t { Centre, Left, Right };

std::optional<DummyMode> dummyModeNamed(std::string_view word);
std::string_view nameOf(DummyMode mode);

// The training room around a game: the round clock stands still, health and
// energy come back a second after a fighter stops being hit or spending, and
// Player 2 is a dummy that stands, ducks, blocks, plays as the computer or
// plays back the player's recordings. Every key and every frame passes
// through it; it keeps no clock of its own but counts the frames it is given.
class Room {
 public:
  static constexpr int kRefillFrames = 60;  // a second of frames
  static constexpr int kSaveStates = 2;

  // Slots are read from the folder, and each new recording is written there; none: kept in memory only.
  Room(game::Game& game, std::optional<std::filesystem::path> slotFolder = std::nullopt);

  // Keys of either player, on their way to the game.
  void keyDown(int code);
  void keyUp(int code);
  // Moves the game on by `step`, doing the room's work at each frame's start and end.
  void advance(stage::VirtualTime step);

  void setDummy(DummyMode mode);
  DummyMode dummy() const { return dummy_; }

  // Player 1's keys play Player 2 while it records, and its keys go into the slot.
  void record(int slot);
  void stop();  // ends a recording or a playback
  void play(int slot, Playback how);
  void playRandom() { play(0, Playback::Random); }
  void setReversal(int slot, std::optional<ReversalCue> cue);
  std::optional<ReversalCue> reversal(int slot) const { return reversals_[index(slot)]; }

  // Both fighters stand again, at the centre or with their backs to one edge.
  void putAt(Position position);
  void saveState(int number);
  bool loadState(int number);  // false when nothing is saved there

  Playback playback() const { return playback_; }
  bool recording() const { return recordingSlot_ > 0; }
  int recordingSlot() const { return recordingSlot_; }
  int playingSlot() const { return playingSlot_; }
  const Slot& slot(int number) const { return slots_[index(number)]; }
  // The dummy's keys since its last playback began, counted from that playback's first frame.
  const Slot& played() const { return played_; }
  std::optional<long long> lastReversalFrame() const { return lastReversal_; }
  long long frame() const { return frame_; }

  const FrameMeter& meter() const { return meter_; }
  const InputDisplay& inputs(int player) const { return player == 1 ? player1Inputs_ : player2Inputs_; }

 private:
  static std::size_t index(int number) { return static_cast<std::size_t>(number - 1); }
  void beforeFrame();
  void afterFrame();
  void send(int code, bool down);  // a key to the game, noted by the input displays
  void dummyKey(int code, bool down);
  void releaseDummyKeys();
  void guard();
  void playbackFrame();
  void startPlayback(int slot, Playback how);
  void watchReversal();
  void refill(const fight::Side& side, std::size_t i);
  void stillClock();
  int pickRandomSlot();

  game::Game& game_;
  fight::Fight& fight_;
  std::optional<std::filesystem::path> slotFolder_;
  DummyMode dummy_ = DummyMode::Stand;
  std::array<Slot, kSlotCount> slots_{};
  std::array<std::optional<ReversalCue>, kSlotCount> reversals_{};
  std::array<std::optional<stage::Snapshot>, kSaveStates> states_{};

  long long frame_ = 0;
  int recordingSlot_ = 0;  // 0: not recording
  long long recordingFrom_ = 0;
  int playingSlot_ = 0;  // 0: not playing
  Playback playback_ = Playback::Once;
  int playbackFrame_ = 0;
  Slot played_;
  unsigned dummyHeld_ = 0;            // Player 2's keys the dummy holds down, one bit a role
  std::uint32_t draw_ = 0x2545F491u;  // the random playback's own draws: the game's random source is left alone

  // What the dummy went through since it could last act: its reversals' cues.
  bool wasHurt_ = false, wasBlocking_ = false, wasDown_ = false, wasFree_ = true;
  int reversalDue_ = 0;  // the slot a reversal starts at the next frame's start
  bool struck_ = false;  // the dummy was hit in the exchange under way
  int calmFrames_ = 0;   // frames in which neither fighter did anything
  static constexpr int kCalmFrames = 20;
  std::optional<long long> lastReversal_;
  std::array<std::int16_t, 2> lastHealth_{}, lastEnergy_{};
  std::array<int, 2> quietFrames_{};

  FrameMeter meter_;
  InputDisplay player1Inputs_;
  InputDisplay player2Inputs_;
};

}  // namespace vantorra::training
