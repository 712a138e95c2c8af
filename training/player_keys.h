#pragma once

#include "control/keys.h"

namespace vantorra::training {

// A player's key for a role: keyFor(kPlayer2Keys, KeyRole::Block) is V.
inline int keyFor(const control::KeySet& keys, control::KeyRole role) { return keys[static_cast<int>(role)]; }

}  // namespace vantorra::training
