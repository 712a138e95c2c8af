#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "training/room.h"

namespace vantorra::training {

// The training room's lines in the runner's language: `dummy stand`,
// `dummy record 1`, `reversal 1 hit`, `position left`, `state save 1`... and
// its values by name, "Training.Dummy" and the like, for print and expect.

// Whether a line's first word is one of the room's.
bool isRoomLine(std::string_view text);

// Carries a line out on the room; why not, for a line it cannot carry out
// (and then it changes nothing).
std::optional<std::string> runRoomLine(Room& room, std::string_view text);

// A value of the room by name; nothing for a name it does not know.
std::optional<std::string> readRoom(const Room& room, std::string_view name);
// Every name readRoom knows.
std::vector<std::string> roomNames();

}  // namespace vantorra::training
