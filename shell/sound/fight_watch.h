#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/game.h"
#include "shell/sound/cue.h"

namespace vantorra::shell {

// What the sound needs to see of the fight after a step.
struct FightLook {
  struct Side {
    std::int16_t health = 0;
    bool blocking = false;   // shows its block pose
    bool falling = false;    // its fall timer runs
    bool special = false;    // a timer of a special move or a throw runs
    bool super = false;      // a timer of a super move runs
    bool flying = false;     // its fireball or thrown ball flies
    bool exploding = false;  // its explosion shows
  };
  std::array<Side, 2> sides;
  std::int16_t clock = 0;    // the round's clock
  std::int16_t verdict = 0;  // the result waiting, 0 for none
  bool fightShows = false;

  static FightLook of(game::Game& game);
};

// Watches the game after every step and tells what the fight sounds for:
// health that fell (a blow landed, or was blocked), a fall starting, a
// special or super move or a flight starting, an explosion showing, each of
// the clock's last ten steps and a result. The game is only read.
class FightWatch {
 public:
  // From now on cues are told against the game as it stands.
  void reset(game::Game& game) { last_ = FightLook::of(game); }
  // What happened since the last step (or reset).
  std::vector<Cue> step(game::Game& game);

  // What happened between two looks.
  static std::vector<Cue> between(const FightLook& before, const FightLook& after);

 private:
  FightLook last_;
};

}  // namespace vantorra::shell
