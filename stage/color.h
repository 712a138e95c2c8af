#pragma once

#include <cstdint>

namespace vantorra::stage {

// Colours are 24-bit values written 0x00BBGGRR: blue in the high byte.
using Color = std::uint32_t;

namespace colors {
inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kGreen = 0x0000FF00;
inline constexpr Color kRed = 0x000000FF;
inline constexpr Color kBlue = 0x00FF0000;
inline constexpr Color kYellow = 0x0000FFFF;
inline constexpr Color kBrown = 0x00004080;
// The title-bar text colour of the usual desktop scheme; the instruction labels use it.
inline constexpr Color kTitleBarText = kWhite;
}  // namespace colors

constexpr int redOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace vantorra::stage
