#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantorra::fuzz {

// Untrusted bytes as one lobby message from a player's client. Returns the
// first thing that broke (empty when all held): a throw, a refusal whose
// reason is not a short "malformed: ..." line, or a message taken that breaks
// the lobby's limits (larger than 64 KiB, a signal over 16 KiB, a room name
// too long or with a character that cannot be shown).
std::string readLobbyMessageAndCheck(std::span<const std::uint8_t> bytes);

}  // namespace vantorra::fuzz
