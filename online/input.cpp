/*
 * Maps button ids to the game's object names and back, fills a player's fixed-size frame input,
 * and swaps key codes between the two players' key sets. Both tables are small and searched in
 * order.
 */
#include "online/input.h"

#include <algorithm>
#include <utility>

#include "catalogue/keys.h"

namespace vantorra::online {

namespace {

struct NamedButton {
  Button button;
  std::string_view object;
};
// Each Button appears once, so buttonNamed and objectName undo each other for these five; any
// other name or id finds nothing.
constexpr NamedButton kButtons[] = {
    {Button::Player1CPU, "Player1CPUButton"},
    {Button::Player2CPU, "Player2CPUButton"},
    {Button::Fight, "HumanHuman"},
    {Button::Help, "HelpButton"},
    {Button::Exit, "End"},
};

// Player 1's key and Player 2's key for the same thing, left and right as on the screen.
using catalogue::keys::letter;
// Each pair is Player 1's key, then Player 2's key for the same action.
constexpr std::pair<int, int> kKeyPairs[] = {
    {catalogue::keys::kLeft, letter('A')},   {catalogue::keys::kRight, letter('D')},
    {catalogue::keys::kUp, letter('W')},     {catalogue::keys::kDown, letter('S')},
    {catalogue::keys::kInsert, letter('R')}, {catalogue::keys::kDelete, letter('F')},
    {catalogue::keys::kHome, letter('T')},   {catalogue::keys::kEnd, letter('G')},
    {catalogue::keys::kPageUp, letter('V')}, {catalogue::keys::kPageDown, letter('B')},
};

}  // namespace

std::optional<Button> buttonNamed(std::string_view objectName) {
  for (const NamedButton& named : kButtons) {
    if (named.object == objectName) return named.button;
  }
  return std::nullopt;
}

std::string_view objectName(Button button) {
  for (const NamedButton& named : kButtons) {
    if (named.button == button) return named.object;
  }
  // An id missing from the table gives an empty view.
  return {};
}

bool Input::add(Event event) {
  // A full input keeps its first kMostEvents events; later ones only raise dropped.
  if (count >= kMostEvents) {
    ++dropped;
    return false;
  }
  events[count++] = event;
  return true;
}

bool Input::keyDown(int keyCode) {
  // Codes must fit the 16-bit event value; checking first keeps a large code from wrapping into
  // another key.
  if (keyCode < 0 || keyCode > 65535) {
    ++dropped;
    return false;
  }
  return add({Event::Kind::KeyDown, static_cast<std::uint16_t>(keyCode)});
}

bool Input::keyUp(int keyCode) {
  if (keyCode < 0 || keyCode > 65535) {
    ++dropped;
    return false;
  }
  return add({Event::Kind::KeyUp, static_cast<std::uint16_t>(keyCode)});
}

bool Input::click(Button button) { return add({Event::Kind::Click, static_cast<std::uint16_t>(button)}); }

bool Input::clicked(Button button) const {
  return std::any_of(events.begin(), events.begin() + count, [button](const Event& event) {
    return event.kind == Event::Kind::Click && event.value == static_cast<std::uint16_t>(button);
  });
}

bool Input::operator==(const Input& other) const {
  // Only the first count events are compared, so stale entries past count do not matter.
  return count == other.count && acknowledged == other.acknowledged &&
         std::equal(events.begin(), events.begin() + count, other.events.begin());
}

// For Player One a Player Two key becomes its pair (D becomes the Right arrow) and its own arrows
// stay; for Player Two an arrow becomes its letter. Codes in neither column pass through.
int toPlayerKey(Player player, int keyCode) {
  for (const auto& [one, two] : kKeyPairs) {
    if (player == Player::One && keyCode == two) return one;
    if (player == Player::Two && keyCode == one) return two;
  }
  return keyCode;
}

Input toPlayerKeys(Player player, const Input& input) {
  Input mapped = input;
  for (int i = 0; i < mapped.count; ++i) {
    Event& event = mapped.events[i];
    // A click's value is a Button id, not a key code, so it is left alone.
    if (event.kind != Event::Kind::Click) event.value = static_cast<std::uint16_t>(toPlayerKey(player, event.value));
  }
  return mapped;
}

}  // namespace vantorra::online
