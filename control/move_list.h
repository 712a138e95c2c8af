#pragma once

#include <string>
#include <vector>

#include "catalogue/moves.h"
#include "control/keys.h"

namespace vantorra::control {

// A move a key sequence starts, as the move list shows it: made from the
// tables the keyboard starts the moves by, so the list cannot drift from them.
struct ListedMove {
  catalogue::Move move;
  std::vector<KeyRole> keys;  // the direction keys, then the move key
  bool fullEnergy;            // needs the energy bar full
};

// The special moves (back, forward, a move key), the throws (forward, a move
// key) and the super moves (forward, down, back, a move key), in that order.
std::vector<ListedMove> sequenceMoves();

// A key of either player by its name on the keyboard: "Page Up", "D".
std::string keyName(int keyCode);

// The keys as a player presses them: "Left, Right, Insert" for Player 1.
std::string keysOf(const ListedMove& move, const KeySet& keys);
// The keys by their roles: "back, forward, punch".
std::string rolesOf(const ListedMove& move);

}  // namespace vantorra::control
