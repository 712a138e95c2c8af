#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantorra::online {

// The buttons a player may click in a match, by a small fixed id that travels
// on the wire. Exit never reaches the game: it ends the match on both machines.
enum class Button : std::uint8_t {
  Player1CPU = 1,  // the fight screen's Player1CPUButton
  Player2CPU = 2,  // the fight screen's Player2CPUButton
  Fight = 3,       // the title screen's HumanHuman (FIGHT)
  Help = 4,        // the title screen's HelpButton (Show Instructions)
  Exit = 5,        // the title screen's End (Exit)
};
inline constexpr std::uint8_t kLastButton = 5;

// The button an object of the game is, or nothing ("HumanHuman" -> Fight).
std::optional<Button> buttonNamed(std::string_view objectName);
// The name of the button's object in the game ("HumanHuman" for Fight).
std::string_view objectName(Button button);

struct Event {
  enum class Kind : std::uint8_t { KeyDown = 1, KeyUp = 2, Click = 3 };
  Kind kind = Kind::KeyDown;
  std::uint16_t value = 0;  // a Windows virtual-key code, or a Button for a click
  bool operator==(const Event&) const = default;
};

// What one player did in one 1/60 s frame: key-downs and key-ups (after the
// held-key repeater, so a repeat is one more key-down), clicks, and whether
// the player acknowledged the result that waits. At most kMostEvents events;
// more are dropped and counted in dropped (which never travels).
struct Input {
  static constexpr int kMostEvents = 16;

  std::array<Event, kMostEvents> events{};
  std::uint8_t count = 0;
  bool acknowledged = false;
  std::uint16_t dropped = 0;

  // Each returns false (and counts a dropped event) when the input is full.
  bool add(Event event);
  bool keyDown(int keyCode);  // codes outside 0-65535 are dropped too
  bool keyUp(int keyCode);
  bool click(Button button);

  bool empty() const { return count == 0 && !acknowledged; }
  bool clicked(Button button) const;
  // Equal when the same events and acknowledgement: dropped is left out.
  bool operator==(const Input& other) const;
};

// Which player a machine plays: the host Player 1, the guest Player 2.
enum class Player : std::uint8_t { One = 1, Two = 2 };

// Each machine's local player may use either key set: the other player's keys
// become its own. Left and right stay as on the screen (as on a controller):
// Left arrow <-> A, Right arrow <-> D, Up <-> W, Down <-> S, Insert <-> R,
// Delete <-> F, Home <-> T, End <-> G, Page Up <-> V, Page Down <-> B. So the
// guest's Left arrow is Player 2's A (forward, to the left) and the host's D
// is Player 1's Right arrow. Any other key code is left as it is.
int toPlayerKey(Player player, int keyCode);
Input toPlayerKeys(Player player, const Input& input);

}  // namespace vantorra::online
