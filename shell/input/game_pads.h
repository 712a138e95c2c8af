#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "catalogue/keys.h"
#include "shell/input/key_action.h"

struct _SDL_GameController;

namespace vantorra::shell {

namespace keys = catalogue::keys;

// Game controllers through SDL2 (its controller API only: no SDL window or
// video). The first controller plays Player 1 and the second Player 2, plugged
// in at any time. Every button or direction is the matching key of its
// player: poll hands on a press when one goes down and a release when it goes
// up, so the shell's repeater makes a held one repeat like a held key.
class GamePads {
 public:
  // What a controller can hold, in the order of its player's keys below.
  enum class Input { Left, Right, Down, Up, Punch, Cut, WeakKick, StrongKick, Block, Power, Count };
  static constexpr int kInputs = static_cast<int>(Input::Count);
  using KeyCodes = std::array<int, kInputs>;
  // Left and right as on the screen: Player 2 faces left, so A walks it forward.
  static constexpr KeyCodes kPlayer1Codes{keys::kLeft,   keys::kRight, keys::kDown, keys::kUp,     keys::kInsert,
                                          keys::kDelete, keys::kHome,  keys::kEnd,  keys::kPageUp, keys::kPageDown};
  static constexpr KeyCodes kPlayer2Codes{keys::letter('A'), keys::letter('D'), keys::letter('S'), keys::letter('W'),
                                          keys::letter('R'), keys::letter('F'), keys::letter('T'), keys::letter('G'),
                                          keys::letter('V'), keys::letter('B')};
  // How far the left stick must lean (of 32767) to count as a direction.
  static constexpr int kStickThreshold = 16000;

  // err: where a controller SDL does not recognise, or a failing SDL, is reported.
  explicit GamePads(std::ostream& err);
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  bool available() const { return available_; }
  // Presses and releases since the last poll (down: a press, up: a release).
  std::vector<KeyAction> poll();
  // How many controllers play now.
  int playing() const;

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::int32_t instance = -1;
    std::bitset<kInputs> buttons, stick, held;  // held: either of the others
    int x = 0, y = 0;                           // the left stick
  };
  void added(int deviceIndex, bool tellIgnored, std::vector<KeyAction>& out);
  void removed(std::int32_t instance, std::vector<KeyAction>& out);
  void changed(Pad& pad, int player, std::vector<KeyAction>& out);
  int playerOf(std::int32_t instance) const;
  void stickMoved(Pad& pad);

  std::ostream& err_;
  bool available_ = false;
  std::array<Pad, 2> pads_;
};

}  // namespace vantorra::shell
