#pragma once

#include <optional>

#include "catalogue/moves.h"
#include "control/keys.h"

namespace vantorra::control {

// For each move key, the first matching column decides: super, special,
// forward, then the basic move standing or ducking. An empty column starts
// nothing. How each move starts (its first pose, the thrown ball) is the
// catalogue's.
using catalogue::Move;
struct MoveKeyRow {
  KeyRole key;
  std::optional<Move> super, special, forward, standing, ducking;
};

// clang-format off
inline constexpr MoveKeyRow kMoveKeys[] = {
  // key                  super             special         forward          standing         ducking
  {KeyRole::Punch,      Move::SuperSlash, Move::Shock,    {},              Move::Punch,     Move::LowCut},
  {KeyRole::Cut,        Move::Grab,       Move::Ball,     Move::Throw,     Move::Cut,       Move::LowCut},
  {KeyRole::WeakKick,   Move::SuperSpin,  Move::SpinKick, {},              Move::WeakKick,  Move::LowKick},
  {KeyRole::StrongKick, Move::FireBall,   Move::Flip,     Move::KickThrow, Move::Kick,      Move::LowKick},
};
// clang-format on

}  // namespace vantorra::control
