#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace vantorra::playback {

// A moment of a round worth jumping to.
struct Marker {
  enum class Kind : std::uint8_t { Blow, KnockDown, Super, Result };
  std::int64_t frame = 0;  // the first frame that shows it
  Kind kind = Kind::Blow;
  int player = 0;  // who landed the blow, fell, started the super or won; 0 for a draw
  bool operator==(const Marker&) const = default;
};

std::string_view nameOf(Marker::Kind kind);

// Looks at the fight after every step and tells the moments that began in
// it: health that fell on a fighter not blocking (the other landed a blow), a
// fall starting, a super move starting, a result announced. Only reads the game.
class MarkerWatch {
 public:
  // From now on moments are told against the game as it stands.
  void reset(game::Game& game);
  // The moments of the step that brought the game to frame.
  void step(game::Game& game, std::int64_t frame, std::vector<Marker>& into);

 private:
  struct SideLook {
    std::int16_t health = 0;
    bool blocking = false;
    bool falling = false;
    bool super = false;
  };
  struct Look {
    SideLook sides[2];
    std::int16_t verdict = 0;
    bool fightShows = false;
  };
  static Look of(game::Game& game);

  Look last_;
};

}  // namespace vantorra::playback
