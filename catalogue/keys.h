#pragma once

// The keys the game plays on, as the Windows virtual-key codes in which every
// door hands keys to the Stage. A letter's code is its capital's ASCII code.
namespace vantorra::catalogue::keys {

inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;  // no part in the game yet; a controller's up presses it
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;

constexpr int letter(char capital) { return capital; }

}  // namespace vantorra::catalogue::keys
