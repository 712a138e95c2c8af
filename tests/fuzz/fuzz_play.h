#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantorra::fuzz {

// Plays bytes as input to a fresh game: key-downs and key-ups of any code,
// clicks of the shown screen's buttons, waits and step lengths. After every
// step of the clock it checks what must always hold, and returns the first
// thing that did not (empty when all held).
std::string playAndCheck(std::span<const std::uint8_t> bytes);

// How many events all plays so far have fed to the game.
std::uint64_t eventsPlayed();

}  // namespace vantorra::fuzz
