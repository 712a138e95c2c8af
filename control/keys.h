#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "catalogue/keys.h"

namespace vantorra::control {

// The nine roles each player's keys play.
enum class KeyRole { Back, Forward, Duck, Punch, Cut, WeakKick, StrongKick, Block, Power, Count };

// Each player's keys in the order of KeyRole. Player 1 faces right, so its
// forward is the Right arrow; Player 2 faces left, so its forward is A.
using KeySet = std::array<int, static_cast<int>(KeyRole::Count)>;
namespace keys = catalogue::keys;
inline constexpr KeySet kPlayer1Keys{keys::kLeft, keys::kRight, keys::kDown,   keys::kInsert,  keys::kDelete,
                                     keys::kHome, keys::kEnd,   keys::kPageUp, keys::kPageDown};
inline constexpr KeySet kPlayer2Keys{keys::letter('D'), keys::letter('A'), keys::letter('S'),
                                     keys::letter('R'), keys::letter('F'), keys::letter('T'),
                                     keys::letter('G'), keys::letter('V'), keys::letter('B')};

// What the move list calls each role, in the order of KeyRole.
inline constexpr std::array<std::string_view, static_cast<int>(KeyRole::Count)> kRoleNames{
    "back", "forward", "down", "punch", "cut", "weak kick", "strong kick", "block", "power up"};
constexpr std::string_view nameOf(KeyRole role) { return kRoleNames[static_cast<int>(role)]; }

inline std::optional<KeyRole> roleOf(const KeySet& keys, int keyCode) {
  for (int i = 0; i < static_cast<int>(KeyRole::Count); ++i) {
    if (keys[i] == keyCode) return static_cast<KeyRole>(i);
  }
  return std::nullopt;
}

}  // namespace vantorra::control
