#include <string>

#include "stage/layouts/layouts.h"

namespace vantorra::stage::layouts {
namespace {

constexpr int kUpright[2] = {63, 70};
constexpr int kLying[2] = {70, 63};
constexpr int kBall[2] = {40, 12};
constexpr int kTornado[2] = {190, 239};

struct Family {
  std::vector<std::string_view> names;
  const int* size;
};

}  // namespace

const std::vector<PoseImageRow>& poseImages() {
  static const std::vector<PoseImageRow> rows = [] {
    const std::vector<Family> families{
        {{"LeftStand", "RightStand", "LeftDuck", "RightDuck"}, kUpright},
        {{"LeftPunch1",    "LeftPunch2",    "RightPunch1",    "RightPunch2",    "LeftKick1",     "LeftKick2",
          "RightKick1",    "RightKick2",    "LeftCut1",       "LeftCut2",       "RightCut1",     "RightCut2",
          "LeftWeakKick1", "LeftWeakKick2", "RightWeakKick1", "RightWeakKick2", "LeftLowCut1",   "LeftLowCut2",
          "RightLowCut1",  "RightLowCut2",  "LeftLowKick1",   "LeftLowKick2",   "RightLowKick1", "RightLowKick2"},
         kUpright},
        {{"LeftHurt", "RightHurt", "LeftBlock", "RightBlock", "LeftPower1", "LeftPower2", "RightPower1", "RightPower2"},
         kUpright},
        {{"LeftFall1", "LeftFall2", "LeftFall3", "RightFall1", "RightFall2", "RightFall3"}, kLying},
        {{"LeftGrab1", "LeftGrab2", "RightGrab1", "RightGrab2", "LeftThrow1", "LeftThrow2", "RightThrow1",
          "RightThrow2", "LeftKickThrow1", "LeftKickThrow2", "RightKickThrow1", "RightKickThrow2"},
         kUpright},
        {{"LeftFloat1", "LeftFloat2", "RightFloat1", "RightFloat2"}, kUpright},
        {{"LeftFlip1", "LeftFlip3", "LeftFlip5", "RightFlip1", "RightFlip3", "RightFlip5"}, kUpright},
        {{"LeftFlip2", "LeftFlip4", "RightFlip2", "RightFlip4"}, kLying},
        {{"SpinKick1", "SpinKick2", "SpinKick3", "SpinKick4"}, kUpright},
        {{"LeftMultiKick1", "LeftMultiKick2", "LeftMultiKick3", "LeftMultiKick4", "RightMultiKick1", "RightMultiKick2",
          "RightMultiKick3", "RightMultiKick4"},
         kUpright},
        {{"LeftProjectile1", "LeftProjectile2", "LeftProjectile3", "RightProjectile1", "RightProjectile2",
          "RightProjectile3"},
         kUpright},
        {{"LeftFireBall1", "LeftFireBall2", "RightFireBall1", "RightFireBall2"}, kUpright},
        {{"LeftFire", "RightFire"}, kUpright},
        {{"LeftBall1", "LeftBall2", "RightBall1", "RightBall2"}, kBall},
        {{"LeftShock1", "LeftShock2", "RightShock1", "RightShock2"}, kUpright},
        {{"LeftSuperSlash1", "LeftSuperSlash2", "RightSuperSlash1", "RightSuperSlash2", "Spin1", "Spin2", "Spin3",
          "Spin4", "LeftStab", "RightStab"},
         kUpright},
        {{"LeftTornado", "RightTornado"}, kTornado},
        {{"LeftWin", "RightWin"}, kUpright},
    };
    std::vector<PoseImageRow> all;
    for (const Family& family : families) {
      for (std::string_view name : family.names) all.push_back({name, family.size[0], family.size[1]});
    }
    return all;
  }();
  return rows;
}

}  // namespace vantorra::stage::layouts
