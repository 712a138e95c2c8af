#pragma once

#include <array>
#include <optional>

namespace vantorra::control {

// The nine roles each player's keys play.
enum class KeyRole { Back, Forward, Duck, Punch, Cut, WeakKick, StrongKick, Block, Power, Count };

// Windows virtual-key codes, in the order of KeyRole. Player 1 faces right, so
// its forward is the Right arrow; Player 2 faces left, so its forward is A.
using KeySet = std::array<int, static_cast<int>(KeyRole::Count)>;
inline constexpr KeySet kPlayer1Keys{37, 39, 40, 45, 46, 36, 35, 33, 34};
inline constexpr KeySet kPlayer2Keys{68, 65, 83, 82, 70, 84, 71, 86, 66};

inline std::optional<KeyRole> roleOf(const KeySet& keys, int keyCode) {
  for (int i = 0; i < static_cast<int>(KeyRole::Count); ++i) {
    if (keys[i] == keyCode) return static_cast<KeyRole>(i);
  }
  return std::nullopt;
}

}  // namespace vantorra::control
