#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "fight/fight.h"

namespace vantorra::training {

// What a fighter was doing in one frame, as the frame meter colours it.
enum class FrameState : std::uint8_t {
  Free,      // it stands or ducks: a key starts a move
  Startup,   // its move is under way and has not reached the opponent yet
  Active,    // its move reached the opponent in this frame
  Recovery,  // its move reached the opponent before and has not ended
  Stun,      // hurt, falling or blocking
};
// One letter a state: f, s, a, r, h.
char letterOf(FrameState state);

// Two rows of the last 60 frames, one for each fighter, and the advantage of
// the last exchange: how many frames sooner Player 1 could act again than
// Player 2 once both were free (negative when Player 2 could first).
class FrameMeter {
 public:
  static constexpr std::size_t kCells = 60;

  explicit FrameMeter(const fight::Fight& fight) : fight_(fight) {}

  // Notes the frame that has just been played.
  void afterFrame();
  void clear();

  // Oldest first; fewer than kCells before a minute of frames has passed.
  const std::deque<FrameState>& row(int player) const { return rows_[static_cast<std::size_t>(player - 1)]; }
  std::string rowText(int player) const;
  std::optional<int> advantage() const { return advantage_; }

 private:
  struct Watch {
    std::int16_t health = 0;
    bool reached = false;  // the fighter's move has reached the opponent
    bool free = true;
  };
  FrameState stateOf(const fight::Side& side, Watch& watch, bool opponentHurt);

  const fight::Fight& fight_;
  std::array<std::deque<FrameState>, 2> rows_;
  std::array<Watch, 2> watches_{};
  bool primed_ = false;
  // The exchange under way: since when each fighter has been free, and whether a blow reached.
  bool inExchange_ = false;
  bool contact_ = false;
  std::array<long long, 2> freeSince_{};
  long long frame_ = 0;
  std::optional<int> advantage_;
};

}  // namespace vantorra::training
