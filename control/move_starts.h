#pragma once

#include <array>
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

// The block and power-up keys: standing they block or power up; after back
// then forward they float (back from the block key, forward from power up).
struct GuardKeyRow {
  KeyRole key;
  Move standing, special;
};
inline constexpr GuardKeyRow kBlockKey{KeyRole::Block, Move::Block, Move::FloatBackward};
inline constexpr GuardKeyRow kPowerKey{KeyRole::Power, Move::Power, Move::FloatForward};

// The direction keys that open each column, in the order KeySequences follows
// them, and whether the column needs the energy bar full.
struct SequenceColumn {
  std::array<KeyRole, 3> directions;
  int count;
  bool fullEnergy;
};
inline constexpr SequenceColumn kSpecialSequence{{KeyRole::Back, KeyRole::Forward}, 2, false};
inline constexpr SequenceColumn kForwardSequence{{KeyRole::Forward}, 1, false};
inline constexpr SequenceColumn kSuperSequence{{KeyRole::Forward, KeyRole::Duck, KeyRole::Back}, 3, true};

}  // namespace vantorra::control
