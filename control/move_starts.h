#pragma once

#include <string_view>

#include "control/keys.h"

namespace vantorra::control {

// How a key starts a move: show a first pose (where there is one), then
// enable the move's timer. The thrown ball also launches the side's ball.
struct MoveStart {
  std::string_view timer;   // a move timer of the side, e.g. "PunchTimer"
  std::string_view pose;    // shown before the timer starts; empty: none
  bool sharedPose = false;  // Spin1 and SpinKick1 belong to both sides
  bool throwsBall = false;
};

// For each move key, the first matching row decides: super, special,
// forward, then the basic move standing or ducking. An empty timer: no row.
struct MoveKeyRow {
  KeyRole key;
  MoveStart super;
  MoveStart special;
  MoveStart forward;
  MoveStart standing;
  MoveStart ducking;
};

inline constexpr MoveKeyRow kMoveKeys[] = {
    {KeyRole::Punch, {"SuperSlashTimer"}, {"ShockTimer", "Shock1"}, {}, {"PunchTimer"}, {"LowCutTimer"}},
    {KeyRole::Cut, {"GrabTimer"}, {"BallTimer", "Fire", false, true}, {"ThrowTimer"}, {"CutTimer"}, {"LowCutTimer"}},
    {KeyRole::WeakKick,
     {"SuperSpinTimer", "Spin1", true},
     {"SpinKickTimer", "SpinKick1", true},
     {},
     {"WeakKickTimer"},
     {"LowKickTimer"}},
    {KeyRole::StrongKick, {"FireBallTimer"}, {"FlipTimer"}, {"KickThrowTimer"}, {"KickTimer"}, {"LowKickTimer"}},
};

}  // namespace vantorra::control
