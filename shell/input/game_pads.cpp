/*
 * Reads up to two SDL game controllers and turns their buttons and left stick into key presses and
 * releases, using each player's key codes, so that controllers feed the same input path as the
 * keyboard. poll() drains SDL's event queue. Device events seat or free one of two slots, and
 * button and axis events update that slot's bits. changed() then emits an action for each input
 * whose held state differs from the last one sent. Slot 0 plays player 1 and slot 1 plays player
 * 2. If SDL cannot start, the object stays unavailable and poll returns nothing.
 */
#include "shell/input/game_pads.h"

#include <SDL.h>

namespace vantorra::shell {
namespace {

// Indexed by slot, then by input: kCodes[player][input] is the key code sent for that input.
constexpr std::array<GamePads::KeyCodes, 2> kCodes{GamePads::kPlayer1Codes, GamePads::kPlayer2Codes};

struct ButtonRow {
  SDL_GameControllerButton button;
  GamePads::Input input;
};
// Buttons missing from this table are ignored; the stick's directions come from stickMoved
// instead.
constexpr ButtonRow kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamePads::Input::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamePads::Input::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamePads::Input::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamePads::Input::Up},
    {SDL_CONTROLLER_BUTTON_A, GamePads::Input::Punch},
    {SDL_CONTROLLER_BUTTON_B, GamePads::Input::Cut},
    {SDL_CONTROLLER_BUTTON_X, GamePads::Input::WeakKick},
    {SDL_CONTROLLER_BUTTON_Y, GamePads::Input::StrongKick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamePads::Input::Block},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamePads::Input::Power},
};

// An Input's enum value is its bit index.
void set(std::bitset<GamePads::kInputs>& bits, GamePads::Input input) { bits.set(static_cast<std::size_t>(input)); }

}  // namespace

GamePads::GamePads(std::ostream& err) : err_(err) {
  // Ctrl+C still ends the program, and controllers count while another window has the focus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // On failure available_ stays false, which also makes the destructor skip closing SDL.
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    err_ << "vantorra: no game controllers: " << SDL_GetError() << '\n';
    return;
  }
  available_ = true;
}

GamePads::~GamePads() {
  if (!available_) return;
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamePads::playing() const {
  int count = 0;
  for (const Pad& pad : pads_) count += pad.controller != nullptr ? 1 : 0;
  return count;
}

// Maps an SDL instance id to slot 0 or 1, or -1 when none matches. Empty slots are skipped, so a
// stale instance never matches.
int GamePads::playerOf(std::int32_t instance) const {
  for (int player = 0; player < 2; ++player) {
    if (pads_[player].controller != nullptr && pads_[player].instance == instance) return player;
  }
  return -1;
}

void GamePads::added(int deviceIndex, bool tellIgnored, std::vector<KeyAction>& out) {
  // deviceIndex is a device index, not an instance id. It is turned into an instance id first, so
  // a device already seated is not opened twice.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (playerOf(instance) >= 0) return;  // already playing
  if (!SDL_IsGameController(deviceIndex)) {
    // tellIgnored is false during removed()'s rescan, so a plain joystick is reported only when it
    // is plugged in.
    if (tellIgnored) {
      const char* name = SDL_JoystickNameForIndex(deviceIndex);
      err_ << "vantorra: ignoring " << (name != nullptr ? name : "a joystick") << ": not a game controller SDL knows\n";
    }
    return;
  }
  for (Pad& pad : pads_) {
    if (pad.controller != nullptr) continue;
    // The slot starts with nothing held, so the changed() below emits presses for buttons and
    // stick directions already down.
    pad = Pad{};
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller == nullptr) {
      err_ << "vantorra: cannot open a game controller: " << SDL_GetError() << '\n';
      return;
    }
    pad.instance = instance;
    // What is held already counts from now.
    for (const ButtonRow& row : kButtons) {
      if (SDL_GameControllerGetButton(pad.controller, row.button) != 0) set(pad.buttons, row.input);
    }
    pad.x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    stickMoved(pad);
    changed(pad, static_cast<int>(&pad - pads_.data()), out);
    return;
  }
  // A third controller waits: it plays once one of the two is unplugged.
}

void GamePads::removed(std::int32_t instance, std::vector<KeyAction>& out) {
  const int player = playerOf(instance);
  if (player < 0) return;
  Pad& pad = pads_[player];
  // Everything it held goes up.
  pad.buttons.reset();
  pad.stick.reset();
  changed(pad, player, out);
  SDL_GameControllerClose(pad.controller);
  pad = Pad{};
  // A controller that was waiting takes the free place.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != instance) added(i, false, out);
  }
}

void GamePads::stickMoved(Pad& pad) {
  pad.stick.reset();
  // Thresholds are inclusive and the axes are independent: a stick held down-left past both
  // thresholds sets Left and Down together.
  if (pad.x <= -kStickThreshold) set(pad.stick, Input::Left);
  if (pad.x >= kStickThreshold) set(pad.stick, Input::Right);
  if (pad.y >= kStickThreshold) set(pad.stick, Input::Down);
  if (pad.y <= -kStickThreshold) set(pad.stick, Input::Up);
}

void GamePads::changed(Pad& pad, int player, std::vector<KeyAction>& out) {
  // Example: held has Left, now has Left and Punch, so exactly one action is pushed, a press of
  // Punch's code.
  const std::bitset<kInputs> now = pad.buttons | pad.stick;
  for (int i = 0; i < kInputs; ++i) {
    if (pad.held[i] != now[i]) out.push_back({now[i], kCodes[player][i], 0});
  }
  pad.held = now;
}

std::vector<KeyAction> GamePads::poll() {
  std::vector<KeyAction> out;
  if (!available_) return out;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_JOYDEVICEADDED: added(event.jdevice.which, true, out); break;
      case SDL_JOYDEVICEREMOVED: removed(event.jdevice.which, out); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const int player = playerOf(event.cbutton.which);
        if (player < 0) break;
        for (const ButtonRow& row : kButtons) {
          if (row.button != event.cbutton.button) continue;
          // A button with no row in kButtons leaves the bits unchanged, so changed() then emits
          // nothing.
          pads_[player].buttons.set(static_cast<std::size_t>(row.input), event.cbutton.state == SDL_PRESSED);
        }
        changed(pads_[player], player, out);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const int player = playerOf(event.caxis.which);
        if (player < 0) break;
        Pad& pad = pads_[player];
        // Only the left stick's axes are stored. Other axes rerun stickMoved on unchanged values,
        // so no action follows.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = event.caxis.value;
        stickMoved(pad);
        changed(pad, player, out);
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace vantorra::shell
