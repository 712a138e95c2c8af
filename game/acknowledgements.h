#pragma once

#include <array>
#include <string>

namespace vantorra::game {

// In a match the next round starts only once both players have acknowledged
// the result that waits: which of them have done so is game state like any
// other, so every snapshot keeps it and a rolled-back frame plays again from
// the acknowledgements it had. Nobody has acknowledged while no result waits.
struct Acknowledgements {
  std::array<bool, 2> given{};  // Player 1's, then Player 2's
};

// "acknowledged: 1 0 / 0 0"; empty when equal.
std::string firstDifference(const Acknowledgements& a, const Acknowledgements& b);

}  // namespace vantorra::game
