#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "tape/tape.h"

namespace vantorra::shell {

// A recording read back for the window: its keys and clicks, each at the
// window frame (counted from launch) before which the game receives it.
using ReplayEvent = tape::Entry;
using ReplayScript = tape::Tape;
using tape::kExitButton;
using tape::kFightButton;

// Reads a recording. A script the runner refuses is refused with the runner's
// own "line N: ..." message (a malformed line, a click on no button of the
// game's screens); then a line the window cannot show is refused: the window
// shows frames, keydown, keyup, key, click, acknowledge and comments.
std::variant<ReplayScript, std::string> readReplay(std::string_view text);

// Reads a recording's file as the runner reads a script: a path that names no
// script file is refused with the runner's "line 0: ..." message.
std::variant<ReplayScript, std::string> loadReplay(const std::string& path);

}  // namespace vantorra::shell
