#pragma once

#include <cstddef>

namespace vantorra::lobby {

// A lobby message is a short line of JSON; anything longer is an attack or a fault.
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// A player's signal (its ICE credentials and candidates), passed on unread.
inline constexpr std::size_t kMaxSignalBytes = 16 * 1024;
// A listed room's name, as the open-rooms list shows it.
inline constexpr int kMaxRoomNameChars = 32;

}  // namespace vantorra::lobby
