#pragma once

#include <string>
#include <vector>

#include "catalogue/moves.h"
#include "control/keys.h"

namespace vantorra::training {

// A move a key or a key sequence starts from a standing (or ducked) fighter,
// named as the move list names it: the basic strikes by their keys ("punch",
// "strong kick"), the ducked ones by their move ("low cut"), then every
// special move, throw and super move in the move list's order.
struct FramedMove {
  catalogue::Move move;
  std::string name;
  std::vector<control::KeyRole> keys;  // pressed one after the other in one instant
  bool ducked = false;                 // the duck key is held down through the move
};

std::vector<FramedMove> framedMoves();

// The keys by their roles, as the move list writes them: "back, forward, punch".
std::string rolesOf(const FramedMove& move);

}  // namespace vantorra::training
