#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/moves.h"
#include "catalogue/player_timers.h"
#include "fight/fight_state.h"
#include "stage/screen.h"

namespace vantorra::fight {

// A step of walking, dashing or closing in, in twips.
inline constexpr int kStep = 100;
// Fighters step towards each other only while their Lefts lie further apart than this.
inline constexpr int kNearestGap = 600;

// The super spin turns the other way round for Player 2, sweeps the
// opponent's ball on another step, and hits harder.
struct SpinDifferences {
  std::array<std::string_view, 4> turn;  // each spin pose found shows the next one round
  std::string_view sweepsBallFrom;       // the step that finds this pose also sweeps the opponent's ball
  int cleanDamage;
  int cleanAward;         // to the defender
  int cleanAwardOnSpin1;  // to the defender, on the step that finds Spin1
};
inline constexpr SpinDifferences kPlayer1Spin{
    .turn = {"Spin1", "Spin2", "Spin3", "Spin4"},
    .sweepsBallFrom = "Spin1",
    .cleanDamage = 15,
    .cleanAward = 45,
    .cleanAwardOnSpin1 = 45,
};
inline constexpr SpinDifferences kPlayer2Spin{
    .turn = {"Spin1", "Spin4", "Spin3", "Spin2"},
    .sweepsBallFrom = "Spin4",
    .cleanDamage = 20,
    .cleanAward = 60,
    .cleanAwardOnSpin1 = 50,
};

// The spin kick runs through its shared pictures in the order that kicks at
// the opponent, striking as it leaves the first: on SpinKick4 (foot to the
// right) for Player 1, on SpinKick2 (foot to the left) for Player 2.
using SpinKickTurn = std::array<std::string_view, 4>;
inline constexpr SpinKickTurn kPlayer1SpinKick{"SpinKick1", "SpinKick4", "SpinKick3", "SpinKick2"};
inline constexpr SpinKickTurn kPlayer2SpinKick{"SpinKick1", "SpinKick2", "SpinKick3", "SpinKick4"};

// The constants in which the two sides differ.
struct SideConstants {
  int backward;                     // -1 or +1: the sign of a step away from the opponent
  int backEdge;                     // the stage edge behind; a step back needs Left strictly inside it
  int startLeft;                    // where a round starts the fighter
  int ballOffset;                   // the thrown ball starts this far from the fighter's Left; not mirrored
  std::string_view floatStartPose;  // both float dashes start on this pose
  int parkedBall;                   // where the side's thrown ball waits, off the stage
  int parkedFireBall;               // where a round leaves the side's fireball
  SpinDifferences spin;             // the super spin's turn, sweep and blow
  int fireBallLaunch;               // the fireball is launched this far from the fighter's Left; not mirrored
  int fireBallFliesShortOf;         // the fireball moves on while its Left is short of this
  int fireBallLandsAt;              // and its flight ends once its Left has come this far
  int ballLandsAt;                  // the thrown ball's flight ends once its Left has come this far
  bool shockHasHeavyFrames;         // Player 1's shock strikes harder at every frame that finds its second pose
  SpinKickTurn spinKickTurn;        // the spin kick's order of pictures
  // The side's CPU button names what its next click hands the fighter to.
  std::string_view toComputerCaption;
  std::string_view toHumanCaption;
};
inline constexpr SideConstants kPlayer1{
    .backward = -1,
    .backEdge = 0,
    .startLeft = 3000,
    .ballOffset = 600,
    .floatStartPose = "Float1",
    .parkedBall = -1000,
    .parkedFireBall = -3000,
    .spin = kPlayer1Spin,
    .fireBallLaunch = 800,
    .fireBallFliesShortOf = 9000,
    .fireBallLandsAt = 9000,
    .ballLandsAt = 9000,
    .shockHasHeavyFrames = true,
    .spinKickTurn = kPlayer1SpinKick,
    .toComputerCaption = "Player 1 CPU",
    .toHumanCaption = "Player 1 Human",
};
inline constexpr SideConstants kPlayer2{
    .backward = +1,
    .backEdge = 8000,
    .startLeft = 5000,
    .ballOffset = -300,
    .floatStartPose = "Float2",
    .parkedBall = 10000,
    .parkedFireBall = 13000,
    .spin = kPlayer2Spin,
    .fireBallLaunch = -600,
    .fireBallFliesShortOf = -1000,
    .fireBallLandsAt = 0,
    .ballLandsAt = 0,
    .shockHasHeavyFrames = false,
    .spinKickTurn = kPlayer2SpinKick,
    .toComputerCaption = "Player 2 CPU",
    .toHumanCaption = "Player 2 Human",
};

// One fighter's side of the fight screen: its image, its opponent, its pose
// images, timers and variables, and the few constants in which the sides
// really differ (kPlayer1 or kPlayer2 above). Every move is written once
// against a Side and runs for both. Its objects are found by name once, when
// the game is built; the handlers hold references.
struct Side : SideConstants {
  int number;               // 1 for Player 1, 2 for Player 2
  std::string_view prefix;  // "Left" / "Right": the side's pose images and move timers
  stage::Screen& screen;
  stage::Image& fighter;
  Side* opponent = nullptr;

  std::int16_t& health;
  std::int16_t& fatality;
  std::int16_t& energy;
  std::int16_t& superState;   // forward, down, back: 0 to 3
  std::int16_t& backForward;  // back then forward: 0 to 2
  std::int16_t& forwardFlag;  // forward pressed within the last 100 ms
  std::int16_t& combo;
  std::int16_t& tornado;
  std::int16_t& slash;
  std::int16_t& spinKick;
  std::int16_t& shock;
  std::int16_t& floatSteps;

  stage::Shape& healthBar;
  stage::Shape& fatalityBar;
  stage::Shape& energyBar;

  stage::Image& ball;      // BallLeft / BallRight
  stage::Image& fireBall;  // FireBallLeft / FireBallRight

  stage::Image& stand;
  stage::Image& duck;
  stage::Image& hurt;
  stage::Image& block;

  stage::CommandButton& cpuButton;  // Player1CPUButton / Player2CPUButton
  std::array<stage::Timer*, catalogue::kMoveCount> moveTimers{};
  std::array<stage::Timer*, catalogue::kPlayerTimerCount> playerTimers{};

  stage::Timer& timer(catalogue::Move move) const { return *moveTimers[catalogue::indexOf(move)]; }
  stage::Timer& timer(catalogue::PlayerTimer timer) const { return *playerTimers[catalogue::indexOf(timer)]; }

  // Objects by name, for wiring the handlers when the game is built:
  // pose("Punch1") is LeftPunch1 or RightPunch1, player("Tornado#") is Tornado1.
  stage::Image& pose(std::string_view move) const;
  std::string player(std::string_view pattern) const;
  template <class T>
  T& playerObject(std::string_view pattern) const {
    return screen.get<T>(player(pattern));
  }

  bool shows(const stage::Image& poseImage) const { return fighter.shows(poseImage); }
  void show(const stage::Image& poseImage) const { fighter.showPictureOf(poseImage); }
  bool stands() const { return shows(stand); }
  bool ducks() const { return shows(duck); }

  int left() const { return fighter.left(); }
  // Strictly inside the edge behind: Left > 0 for Player 1, Left < 8000 for Player 2.
  bool insideBackEdge() const { return (left() - backEdge) * backward < 0; }
  // How far a position lies in front of the fighter, counted from its Left.
  int aheadOf(int position) const { return (position - left()) * -backward; }
  // How far the opponent stands in front, counted from Left to Left: for
  // either side Player 2's Left minus Player 1's, the same number.
  int gapAhead() const { return aheadOf(opponent->left()); }
  // A step back or a knock-back is taken only from inside the edge behind; it
  // may carry the fighter past it.
  void moveBack(int twips) const {
    if (insideBackEdge()) fighter.setLeft(left() + backward * twips);
  }
  void moveForward(int twips) const { fighter.setLeft(left() - backward * twips); }
  void stepBack() const { moveBack(kStep); }
  void stepForward() const { moveForward(kStep); }
  // Room to step towards the opponent: walking, dashing and closing in stop at the nearest gap.
  bool roomAhead() const { return gapAhead() > kNearestGap; }
  // A step towards the opponent, taken only while there is room ahead.
  void closeIn() const {
    if (roomAhead()) stepForward();
  }
  // Whether a position has come as far as a bound ahead of the side, or past it.
  bool reachedAhead(int position, int bound) const { return (position - bound) * backward <= 0; }
  // Full health, trailing health and energy, each bar showing it: every round starts so.
  void fillMeters() const {
    health = fatality = energy = kFull;
    healthBar.setWidth(health);
    fatalityBar.setWidth(fatality);
    energyBar.setWidth(energy);
  }
  // Energy is awarded only below full, so it may pass 3500 by one award.
  void award(int amount) const {
    if (energy < kFull) energy = add16(energy, amount);
  }
};

// Player number 1 is the Left side, 2 the Right side.
Side describeSide(int number, stage::Screen& screen, FightState& state);

}  // namespace vantorra::fight
