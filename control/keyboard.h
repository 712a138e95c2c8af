#pragma once

#include <array>

#include "control/key_sequences.h"
#include "control/keys.h"
#include "control/move_starter.h"
#include "control/move_starts.h"
#include "fight/fight.h"

namespace vantorra::control {

// The text box's key handlers: both players at one keyboard. Direction keys
// walk and duck, move keys start moves, and the key sequences unlock the
// special, super and throw moves.
class Keyboard {
 public:
  explicit Keyboard(fight::Fight& fight);

  void keyDown(int keyCode);
  void keyUp(int keyCode);

  // Wires the text box's KeyDown and KeyUp and the sequences' expiry timers.
  static void install(fight::Fight& fight);

 private:
  struct MoveKey {
    KeyRole key;
    MoveStarter super, special, forward, standing, ducking;
  };
  struct Player {
    const fight::Side& side;
    const KeySet& keys;
    KeySequences sequences;
    std::array<MoveKey, std::size(kMoveKeys)> moveKeys;
    MoveStarter block, power, floatBackward, floatForward;
  };
  static Player makePlayer(const fight::Side& side, const KeySet& keys);

  void direction(const Player& player, KeyRole role);
  void moveKey(const Player& player, const MoveKey& key);
  void blockKey(const Player& player);
  void powerKey(const Player& player);

  std::array<Player, 2> players_;
};

}  // namespace vantorra::control
