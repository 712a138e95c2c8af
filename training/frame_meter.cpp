/*
 * Turns each fight frame into a state letter per fighter and measures frame advantage. afterFrame
 * must run once per played frame. It compares each side's health with the previous frame's to see
 * who was hit, classifies both sides with stateOf, and notes when each became free. The advantage
 * is set only once both are free again after an exchange in which a blow landed. clear resets the
 * rows, the health baseline and the exchange.
 */
#include "training/frame_meter.h"

#include "training/fighter_state.h"

namespace vantorra::training {

char letterOf(FrameState state) {
  switch (state) {
    case FrameState::Free: return 'f';
    case FrameState::Startup: return 's';
    case FrameState::Active: return 'a';
    case FrameState::Recovery: return 'r';
    case FrameState::Stun: return 'h';
  }
  // Reached only for a value outside the enumerators.
  return '?';
}

// The checks go in order: free before stun before active. Freeing the fighter resets `reached`, so
// its next move shows Startup again.
FrameState FrameMeter::stateOf(const fight::Side& side, Watch& watch, bool opponentHurt) {
  if (canAct(side)) {
    watch.reached = false;
    return FrameState::Free;
  }
  if (inStun(side)) return FrameState::Stun;
  if (opponentHurt) {
    watch.reached = true;
    return FrameState::Active;
  }
  return watch.reached ? FrameState::Recovery : FrameState::Startup;
}

void FrameMeter::afterFrame() {
  ++frame_;
  const std::array<const fight::Side*, 2> sides{&fight_.left, &fight_.right};
  // The first call takes the current health as the baseline, so health lost before the meter
  // started is not read as a hit.
  if (!primed_) {
    for (std::size_t i = 0; i < 2; ++i) watches_[i].health = sides[i]->health;
    primed_ = true;
  }
  std::array<bool, 2> hurt{};
  for (std::size_t i = 0; i < 2; ++i) {
    hurt[i] = sides[i]->health < watches_[i].health;
    watches_[i].health = sides[i]->health;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    // A side is Active when its opponent's health fell this frame.
    const FrameState state = stateOf(*sides[i], watches_[i], hurt[1 - i]);
    rows_[i].push_back(state);
    if (rows_[i].size() > kCells) rows_[i].pop_front();
    const bool free = state == FrameState::Free;
    // Only the first frame of a run of free frames is recorded.
    if (free && !watches_[i].free) freeSince_[i] = frame_;
    watches_[i].free = free;
  }
  contact_ = contact_ || hurt[0] || hurt[1];
  const bool bothFree = watches_[0].free && watches_[1].free;
  if (!bothFree) {
    // Any frame in which either fighter is busy keeps the exchange open. If Player 1 becomes free
    // at frame 100 and Player 2 at frame 103, the advantage is 3.
    inExchange_ = true;
  } else if (inExchange_) {
    // A move that reached nobody leaves the last advantage standing.
    if (contact_) advantage_ = static_cast<int>(freeSince_[1] - freeSince_[0]);
    inExchange_ = contact_ = false;
  }
}

void FrameMeter::clear() {
  rows_ = {};
  watches_ = {};
  primed_ = inExchange_ = contact_ = false;
  advantage_.reset();
}

std::string FrameMeter::rowText(int player) const {
  std::string text;
  for (FrameState state : row(player)) text += letterOf(state);
  return text;
}

}  // namespace vantorra::training
