/*
 * Wraps a running game as a training room. Keys pass through keyDown/keyUp to the game and both
 * input displays, and advance() cuts time at frame edges so beforeFrame() can drive the dummy and
 * afterFrame() can count frames, refill meters and note reversal cues. The dummy's keys come from
 * its mode through guard(), from a slot through playbackFrame(), or from Player 1 while recording.
 * record, play and setDummy call stop() first, which closes any recording or playback and lets its
 * keys go.
 */
#include "training/room.h"

#include <algorithm>

#include "control/keys.h"
#include "training/fighter_state.h"
#include "training/player_keys.h"

namespace vantorra::training {
namespace {

using control::KeyRole;

// Listed in DummyMode's order: dummyModeNamed and nameOf convert by index.
constexpr std::array<std::string_view, 5> kDummyNames{"stand", "duck", "block", "block-after-first", "cpu"};

unsigned bitOf(KeyRole role) { return 1u << static_cast<unsigned>(role); }

bool showsFall(const fight::Side& side) {
  return side.shows(side.pose("Fall1")) || side.shows(side.pose("Fall2")) || side.shows(side.pose("Fall3"));
}

}  // namespace

std::optional<DummyMode> dummyModeNamed(std::string_view word) {
  for (std::size_t i = 0; i < kDummyNames.size(); ++i) {
    if (kDummyNames[i] == word) return static_cast<DummyMode>(i);
  }
  return std::nullopt;
}

std::string_view nameOf(DummyMode mode) { return kDummyNames[static_cast<std::size_t>(mode)]; }

Room::Room(game::Game& game, std::optional<std::filesystem::path> slotFolder)
    : game_(game),
      fight_(game.fight()),
      slotFolder_(std::move(slotFolder)),
      meter_(fight_),
      player1Inputs_(control::kPlayer1Keys),
      player2Inputs_(control::kPlayer2Keys) {
  if (slotFolder_) {
    for (int n = 1; n <= kSlotCount; ++n) {
      if (auto slot = readSlot(*slotFolder_, n)) slots_[index(n)] = std::move(*slot);
    }
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const fight::Side& side = *fight_.sides()[i];
    lastHealth_[i] = side.health;
    lastEnergy_[i] = side.energy;
  }
  // No round ends in training: a fighter whose health is gone is filled up
  // again just before the judge looks, and the clock never runs out.
  stage::Timer& judge = fight_.timer("DeathTimer");
  // The previous handler is moved into the wrapper and still runs after the refill.
  judge.onTick = [&fight = fight_, decide = std::move(judge.onTick)] {
    for (const fight::Side* side : fight.sides()) {
      if (side->health < 1) side->fillMeters();
    }
    decide();
  };
  stillClock();
}

void Room::send(int code, bool down) {
  player1Inputs_.key(code, down);
  player2Inputs_.key(code, down);
  stage::Stage& stage = game_.stage();
  if (down) {
    stage.keyDown(code);
  } else {
    stage.keyUp(code);
  }
}

void Room::keyDown(int code) {
  // A Player 1 key becomes Player 2's key of the same role; only Player 2 keys are stored, at
  // their frame counted from the recording's start, and every key still goes to the game.
  if (recording()) {
    // The player plays Player 2 with either key set while it records.
    if (const auto role = control::roleOf(control::kPlayer1Keys, code)) code = keyFor(control::kPlayer2Keys, *role);
    if (control::roleOf(control::kPlayer2Keys, code)) {
      slots_[index(recordingSlot_)].keys.push_back({static_cast<int>(frame_ - recordingFrom_), code, true});
    }
  }
  send(code, true);
}

void Room::keyUp(int code) {
  if (recording()) {
    if (const auto role = control::roleOf(control::kPlayer1Keys, code)) code = keyFor(control::kPlayer2Keys, *role);
    if (control::roleOf(control::kPlayer2Keys, code)) {
      slots_[index(recordingSlot_)].keys.push_back({static_cast<int>(frame_ - recordingFrom_), code, false});
    }
  }
  send(code, false);
}

void Room::advance(stage::VirtualTime step) {
  stage::Stage& stage = game_.stage();
  // beforeFrame() runs when a chunk starts on a frame edge and afterFrame() when one ends there,
  // so a step of two and a half frames from an edge runs two full frames and stops halfway into a
  // third.
  while (step > 0) {
    const stage::VirtualTime now = stage.clock().now();
    const stage::VirtualTime into = now % stage::kUnitsPerFrame;
    if (into == 0) beforeFrame();
    const stage::VirtualTime chunk = std::min(step, stage::kUnitsPerFrame - into);
    stage.advance(chunk);
    // A result that waits holds the clock: the rest of the step waits with it.
    if (stage.clock().now() != now + chunk) return;
    step -= chunk;
    if ((now + chunk) % stage::kUnitsPerFrame == 0) afterFrame();
  }
}

void Room::beforeFrame() {
  // A reversal noted last frame starts its slot once unless a recording is under way; either way
  // it is then dropped.
  if (!recording() && reversalDue_ > 0) {
    startPlayback(reversalDue_, Playback::Once);
    lastReversal_ = frame_;
  }
  reversalDue_ = 0;
  if (playingSlot_ > 0) {
    playbackFrame();
  } else if (!recording()) {
    guard();
  }
  stillClock();
}

void Room::guard() {
  const fight::Side& dummy = fight_.right;
  const fight::Side& player = fight_.left;
  switch (dummy_) {
    case DummyMode::Stand: return;
    case DummyMode::Duck:
      // Duck is pressed only while standing and never let go here; releaseDummyKeys lets it go
      // when the mode changes.
      if (dummy.stands()) dummyKey(keyFor(control::kPlayer2Keys, KeyRole::Duck), true);
      return;
    case DummyMode::BlockAfterFirst:
      if (!struck_) return;
      [[fallthrough]];
    case DummyMode::Block:
      if (canAct(dummy) && threatens(player)) {
        dummyKey(keyFor(control::kPlayer2Keys, KeyRole::Block), true);
        dummyKey(keyFor(control::kPlayer2Keys, KeyRole::Block), false);
      }
      return;
    case DummyMode::Cpu:
      if (!dummy.timer(catalogue::PlayerTimer::Computer).enabled()) game_.stage().click(dummy.cpuButton);
      return;
  }
}

void Room::afterFrame() {
  ++frame_;
  meter_.afterFrame();
  player1Inputs_.afterFrame();
  player2Inputs_.afterFrame();

  const fight::Side& dummy = fight_.right;
  // Compared before refill() overwrites lastHealth_: a loss while the dummy shows no block marks
  // the exchange as struck, which BlockAfterFirst waits for.
  const bool hit = dummy.health < lastHealth_[1];
  if (hit && !dummy.shows(dummy.block)) struck_ = true;
  for (std::size_t i = 0; i < 2; ++i) refill(*fight_.sides()[i], i);

  // The cues of a reversal: what held the dummy since it could last act.
  const bool free = canAct(dummy);
  wasHurt_ = wasHurt_ || dummy.shows(dummy.hurt);
  wasBlocking_ = wasBlocking_ || dummy.shows(dummy.block);
  wasDown_ = wasDown_ || showsFall(dummy);
  // On the first free frame after a held stretch, the lowest-numbered non-empty slot whose cue
  // matches is due, and beforeFrame starts it. Example: slot 2 on Block and slot 3 on Hit, after
  // the dummy blocked and was then hurt, gives slot 2.
  if (free && !wasFree_) {
    for (int n = 1; n <= kSlotCount && reversalDue_ == 0; ++n) {
      const std::optional<ReversalCue> cue = reversals_[index(n)];
      if (!cue || slot(n).empty()) continue;
      if ((*cue == ReversalCue::Hit && wasHurt_) || (*cue == ReversalCue::Block && wasBlocking_) ||
          (*cue == ReversalCue::GetUp && wasDown_))
        reversalDue_ = n;
    }
  }
  if (free) wasHurt_ = wasBlocking_ = wasDown_ = false;
  wasFree_ = free;
  // The exchange is over once neither fighter has done anything for a while.
  calmFrames_ = free && !threatens(fight_.left) ? calmFrames_ + 1 : 0;
  if (calmFrames_ >= kCalmFrames) struck_ = false;
  stillClock();
}

void Room::refill(const fight::Side& side, std::size_t i) {
  // Any drop in health or energy restarts the count, and after kRefillFrames quiet frames any
  // short meter is filled: a hit on frame 100 with nothing lost after it fills on frame 160.
  const bool spent = side.health < lastHealth_[i] || side.energy < lastEnergy_[i];
  quietFrames_[i] = spent ? 0 : quietFrames_[i] + 1;
  if (quietFrames_[i] >= kRefillFrames &&
      (side.health < fight::kFull || side.energy < fight::kFull || side.fatality < fight::kFull))
    side.fillMeters();
  lastHealth_[i] = side.health;
  lastEnergy_[i] = side.energy;
}

void Room::stillClock() { fight_.timer("TimeLimitTimer").setEnabled(false); }

// Keys outside Player 2's set are ignored; during a playback each key is also logged in played_ at
// the playback frame under way.
void Room::dummyKey(int code, bool down) {
  const auto role = control::roleOf(control::kPlayer2Keys, code);
  if (!role) return;
  dummyHeld_ = down ? dummyHeld_ | bitOf(*role) : dummyHeld_ & ~bitOf(*role);
  if (playingSlot_ > 0) played_.keys.push_back({playbackFrame_, code, down});
  send(code, down);
}

void Room::releaseDummyKeys() {
  // Releases go straight to the game, so played_ does not log them.
  for (int role = 0; role < static_cast<int>(KeyRole::Count); ++role) {
    if ((dummyHeld_ & bitOf(static_cast<KeyRole>(role))) == 0) continue;
    send(keyFor(control::kPlayer2Keys, static_cast<KeyRole>(role)), false);
  }
  dummyHeld_ = 0;
}

void Room::setDummy(DummyMode mode) {
  stop();
  releaseDummyKeys();
  const fight::Side& dummy = fight_.right;
  const bool computerPlays = dummy.timer(catalogue::PlayerTimer::Computer).enabled();
  if (computerPlays != (mode == DummyMode::Cpu)) game_.stage().click(dummy.cpuButton);
  dummy_ = mode;
  struck_ = false;
}

void Room::record(int slotNumber) {
  stop();
  releaseDummyKeys();
  recordingSlot_ = slotNumber;
  // Clearing the slot makes its length 0, so neither a reversal nor a random playback picks it
  // until stop() sets the length.
  recordingFrom_ = frame_;
  slots_[index(slotNumber)] = Slot{};
}

void Room::stop() {
  if (recording()) {
    Slot& taken = slots_[index(recordingSlot_)];
    taken.length = static_cast<int>(frame_ - recordingFrom_);
    // Keys still down are let go at its end, so a playback leaves none held.
    for (int role = 0; role < static_cast<int>(KeyRole::Count); ++role) {
      const int code = keyFor(control::kPlayer2Keys, static_cast<KeyRole>(role));
      const int downs = static_cast<int>(
          std::ranges::count_if(taken.keys, [code](const SlotKey& k) { return k.code == code && k.down; }));
      const int ups = static_cast<int>(
          std::ranges::count_if(taken.keys, [code](const SlotKey& k) { return k.code == code && !k.down; }));
      // A press without its release gets one at the recording's end, sent to the game as well.
      if (downs > ups) {
        taken.keys.push_back({taken.length, code, false});
        send(code, false);
      }
    }
    // A key at or past the length stretches it to one frame past that key: started and stopped in
    // one frame with a key held, the length 0 becomes 1.
    if (!taken.keys.empty() && taken.keys.back().frame >= taken.length) taken.length = taken.keys.back().frame + 1;
    if (slotFolder_) writeSlot(*slotFolder_, recordingSlot_, taken);
    recordingSlot_ = 0;
  }
  if (playingSlot_ > 0) {
    releaseDummyKeys();
    playingSlot_ = 0;
  }
}

void Room::play(int slotNumber, Playback how) {
  stop();
  // pickRandomSlot gives 0 when no slot is filled, and then, as for an empty slot, nothing plays.
  if (how == Playback::Random) slotNumber = pickRandomSlot();
  if (slotNumber == 0 || slot(slotNumber).empty()) return;
  startPlayback(slotNumber, how);
}

void Room::startPlayback(int slotNumber, Playback how) {
  releaseDummyKeys();
  playingSlot_ = slotNumber;
  playback_ = how;
  playbackFrame_ = 0;
  played_ = Slot{};
}

void Room::playbackFrame() {
  // At the slot's end its keys are let go; Once hands the dummy back to guard() in this same
  // frame, Loop restarts the slot, Random draws again, and the new playback runs from its frame 0
  // below.
  if (playbackFrame_ >= slot(playingSlot_).length) {
    releaseDummyKeys();
    if (playback_ == Playback::Once) {
      playingSlot_ = 0;
      guard();
      return;
    }
    startPlayback(playback_ == Playback::Random ? pickRandomSlot() : playingSlot_, playback_);
  }
  for (const SlotKey& key : slot(playingSlot_).keys) {
    if (key.frame == playbackFrame_) dummyKey(key.code, key.down);
  }
  played_.length = ++playbackFrame_;
}

int Room::pickRandomSlot() {
  std::array<int, kSlotCount> filled{};
  int count = 0;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (!slot(n).empty()) filled[static_cast<std::size_t>(count++)] = n;
  }
  if (count == 0) return 0;
  // A linear congruential step on draw_, whose bits from 16 up choose among the filled slots: with
  // slots 1 and 3 filled, an even value picks slot 1 and an odd one slot 3.
  draw_ = draw_ * 1664525u + 1013904223u;
  return filled[static_cast<std::size_t>((draw_ >> 16) % static_cast<unsigned>(count))];
}

void Room::setReversal(int slotNumber, std::optional<ReversalCue> cue) { reversals_[index(slotNumber)] = cue; }

void Room::putAt(Position position) {
  // Right puts Player 2 at its back edge with Player 1 kApart in front, the distance they start
  // apart.
  constexpr int kApart = fight::kPlayer2.startLeft - fight::kPlayer1.startLeft;
  int left = fight::kPlayer1.startLeft;
  if (position == Position::Left) left = fight::kPlayer1.backEdge;
  if (position == Position::Right) left = fight::kPlayer2.backEdge - kApart;
  for (const fight::Side* side : fight_.sides()) {
    for (const catalogue::MoveRow& row : catalogue::kMoves) {
      if (row.resetStops) side->timer(row.move).setEnabled(false);
    }
    side->show(side->stand);
    side->ball.setVisible(false);
    side->ball.setLeft(side->parkedBall);
    side->fireBall.setVisible(false);
    side->fireBall.setLeft(side->parkedFireBall);
    side->fillMeters();
  }
  fight_.left.fighter.setLeft(left);
  fight_.right.fighter.setLeft(left + kApart);
  meter_.clear();
  wasHurt_ = wasBlocking_ = wasDown_ = struck_ = false;
  // Set so the next free frame is not taken as the end of a held stretch and starts no reversal.
  wasFree_ = true;
  reversalDue_ = 0;
}

void Room::saveState(int number) {
  auto& state = states_[index(number)];
  if (!state) state.emplace();
  game_.stage().save(*state);
}

bool Room::loadState(int number) {
  const auto& state = states_[index(number)];
  if (!state) return false;
  game_.stage().restore(*state);
  meter_.clear();
  return true;
}

}  // namespace vantorra::training
