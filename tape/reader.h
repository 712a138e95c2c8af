#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tape/tape.h"

namespace vantorra::tape {

// Which door plays the tape, and so which lines it takes beside keys, clicks and frames.
enum class Door : std::uint8_t {
  // The window's replay: frames, keydown, keyup, key, click and acknowledge.
  // A line the runner would refuse is refused first, wherever it stands.
  Window,
  // One player's part of an online match: keys, clicks, frames and waits (a
  // part of a frame counting as a whole one); step lines change nothing, as
  // every frame of a match is a window frame. The first line that reaches
  // into the game (set, rnd, expect, acknowledge...) is refused.
  Match,
};

// The refusal of a click on a button, or nothing when the door can click it.
// Without one, a click must name a button of the game's screens, and the
// entry keeps the button's own name ("Title.HumanHuman" -> "HumanHuman").
using ClickCheck = std::function<std::optional<std::string>(std::string_view button)>;

// Reads a recording's frames, or the one line saying why not ("line 3: ...").
std::variant<Tape, std::string> readTape(std::istream& in, Door door, const ClickCheck& check = {});
std::variant<Tape, std::string> readTape(std::string_view text, Door door, const ClickCheck& check = {});

// Reads a tape's file as the runner reads a script: a path that names no
// script file is refused with the runner's "line 0: ..." message.
std::variant<Tape, std::string> loadTape(const std::string& path, Door door, const ClickCheck& check = {});

}  // namespace vantorra::tape
