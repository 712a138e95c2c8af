#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantorra::shell {

// A recording read back for the window: its keys and clicks, each at the
// window frame (counted from launch) before which the game receives it.
struct ReplayEvent {
  // Acknowledge closes the waiting result; from ResultsWaitForRecording on a
  // result waits for it, frames passing meanwhile (as in an online match),
  // and from ResultsGoAtOnce on a result goes the moment it comes.
  enum class Kind { KeyDown, KeyUp, Click, Acknowledge, ResultsWaitForRecording, ResultsGoAtOnce };
  std::int64_t frame;
  Kind kind;
  int keyCode = 0;
  std::string button;  // the button's own name, without a screen before it
};

struct ReplayScript {
  std::vector<ReplayEvent> events;
  std::int64_t endFrame = 0;
  // The events before this one (up to the last click on FIGHT) bring the game
  // to the start of the recorded round; the window plays them at once.
  std::size_t roundStart = 0;

  // The round shown: the launch starts round 1, every click on FIGHT the next.
  int round() const;
};

// The button that starts a new round from the title screen.
inline constexpr std::string_view kFightButton = "HumanHuman";
// The title screen's button that ends the game.
inline constexpr std::string_view kExitButton = "End";

// Reads a recording. A script the runner refuses is refused with the runner's
// own "line N: ..." message (a malformed line, a click on no button of the
// game's screens); then a line the window cannot show is refused: the window
// shows frames, keydown, keyup, key, click, acknowledge and comments.
std::variant<ReplayScript, std::string> readReplay(std::string_view text);

// Reads a recording's file as the runner reads a script: a path that names no
// script file is refused with the runner's "line 0: ..." message.
std::variant<ReplayScript, std::string> loadReplay(const std::string& path);

}  // namespace vantorra::shell
