#pragma once

#include <array>
#include <cstdint>

#include "game/game.h"
#include "online/input.h"

namespace vantorra::online {

// What a frame's inputs did that the game does not show by itself.
struct FrameOutcome {
  // Both players had acknowledged the waiting result by this frame: it was
  // acknowledged at its start, before its inputs.
  bool acknowledged = false;
  // Each player's clicks (a bit for each of its input's events) that found
  // their button's screen hidden: the other player had left it first.
  std::array<std::uint16_t, 2> unheardClicks{};
};

// Plays one 1/60 s frame of a match: the rules of how both players' inputs
// (keys already each player's own) reach the game. A waiting result is
// acknowledged once both players have acknowledged it (the game keeps who
// has); then each player's keys and clicks, Player 1's first; then the clock
// moves on a frame. Both machines, and a replay, play a frame through this.
FrameOutcome applyFrameInput(game::Game& game, const Input& player1, const Input& player2);

}  // namespace vantorra::online
