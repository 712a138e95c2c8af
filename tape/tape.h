#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::tape {

// One thing a recording hands the game, at the window frame (counted from
// launch) before which the game receives it.
struct Entry {
  // Acknowledge closes the waiting result; from ResultsWaitForRecording on a
  // result waits for the recording's own acknowledge lines, frames passing
  // meanwhile (as in an online match), and from ResultsGoAtOnce on a result
  // goes the moment it comes.
  enum class Kind : std::uint8_t { KeyDown, KeyUp, Click, Acknowledge, ResultsWaitForRecording, ResultsGoAtOnce };
  std::int64_t frame = 0;
  Kind kind = Kind::KeyDown;
  int keyCode = 0;
  std::string button;  // the button's own name, without a screen before it
};

// A recording's frames: what the players did, frame by frame, to its last frame.
struct Tape {
  std::vector<Entry> entries;
  std::int64_t endFrame = 0;
  // The entries before this one (up to the last click on FIGHT) bring the game
  // to the start of the recorded round.
  std::size_t roundStart = 0;

  // The round shown: the launch starts round 1, every click on FIGHT the next.
  int round() const;
};

// The button that starts a new round from the title screen.
inline constexpr std::string_view kFightButton = "HumanHuman";
// The title screen's button that ends the game.
inline constexpr std::string_view kExitButton = "End";

}  // namespace vantorra::tape
