#pragma once

#include <cstdint>
#include <string>

namespace vantorra::net {

// The game's version as the handshake compares it: both machines must play the same.
std::string gameVersion();

// A random number for a session's nonce, from the system's random device.
std::uint64_t randomNonce();

}  // namespace vantorra::net
