#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Every pose picture of the fighters, named once without its side: "Punch1"
// is LeftPunch1 for Player 1 and RightPunch1 for Player 2. The fight screen
// holds one hidden image per picture in this order, and the artwork generator
// draws each of these names.
namespace vantorra::catalogue {

// The picture's size and bearing: a standing fighter, one lying down, a thrown
// ball, the tornado.
enum class PoseShape { Upright, Lying, Ball, Tornado };

struct PoseSet {
  std::array<const char*, 4> names;  // unused places stay null
  PoseShape shape;
  bool shared = false;  // one picture that both sides show, named as it is
};

// A set of a side's poses is listed for Player 1, then again for Player 2.
// clang-format off
inline constexpr PoseSet kPoseSets[] = {
    {{"Stand"}, PoseShape::Upright},
    {{"Duck"}, PoseShape::Upright},
    {{"Punch1", "Punch2"}, PoseShape::Upright},
    {{"Kick1", "Kick2"}, PoseShape::Upright},
    {{"Cut1", "Cut2"}, PoseShape::Upright},
    {{"WeakKick1", "WeakKick2"}, PoseShape::Upright},
    {{"LowCut1", "LowCut2"}, PoseShape::Upright},
    {{"LowKick1", "LowKick2"}, PoseShape::Upright},
    {{"Hurt"}, PoseShape::Upright},
    {{"Block"}, PoseShape::Upright},
    {{"Power1", "Power2"}, PoseShape::Upright},
    {{"Fall1", "Fall2", "Fall3"}, PoseShape::Lying},
    {{"Grab1", "Grab2"}, PoseShape::Upright},
    {{"Throw1", "Throw2"}, PoseShape::Upright},
    {{"KickThrow1", "KickThrow2"}, PoseShape::Upright},
    {{"Float1", "Float2"}, PoseShape::Upright},
    {{"Flip1", "Flip3", "Flip5"}, PoseShape::Upright},
    {{"Flip2", "Flip4"}, PoseShape::Lying},
    {{"SpinKick1", "SpinKick2", "SpinKick3", "SpinKick4"}, PoseShape::Upright, true},
    {{"MultiKick1", "MultiKick2", "MultiKick3", "MultiKick4"}, PoseShape::Upright},
    {{"Projectile1", "Projectile2", "Projectile3"}, PoseShape::Upright},
    {{"FireBall1", "FireBall2"}, PoseShape::Upright},
    {{"Fire"}, PoseShape::Upright},
    {{"Ball1", "Ball2"}, PoseShape::Ball},
    {{"Shock1", "Shock2"}, PoseShape::Upright},
    {{"SuperSlash1", "SuperSlash2"}, PoseShape::Upright},
    {{"Spin1", "Spin2", "Spin3", "Spin4"}, PoseShape::Upright, true},
    {{"Stab"}, PoseShape::Upright},
    {{"Tornado"}, PoseShape::Tornado},
    {{"Win"}, PoseShape::Upright},
};
// clang-format on

// Whether a name, without its side, is one of the catalogue's poses.
constexpr bool isPose(std::string_view name) {
  for (const PoseSet& set : kPoseSets) {
    for (const char* pose : set.names) {
      if (pose != nullptr && pose == name) return true;
    }
  }
  return false;
}

}  // namespace vantorra::catalogue
