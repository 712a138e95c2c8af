#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fight/fight_state.h"
#include "fight/side.h"
#include "stage/stage.h"

namespace vantorra::fight {

// How the judge decided a round.
enum class RoundResult : std::int16_t { Player1KnockOut = 1, Player2KnockOut, Player1OnTime, Player2OnTime, Draw };

// The result the judge has announced and the players have not yet acknowledged;
// 0 when none waits. Kept in snapshots beside the fight state.
struct Verdict {
  std::int16_t waiting = 0;
};
std::string firstDifference(const Verdict& a, const Verdict& b);

// The fight screen's logic context: the stage, the fight state and both sides.
class Fight {
 public:
  explicit Fight(stage::Stage& stage);
  Fight(const Fight&) = delete;
  Fight& operator=(const Fight&) = delete;

  stage::Stage& stage;
  stage::Screen& screen;
  FightState state;
  Verdict verdict;
  Side left;   // Player 1
  Side right;  // Player 2

  std::array<Side*, 2> sides() { return {&left, &right}; }

  // The announced result while it waits for the host's acknowledgement.
  std::optional<RoundResult> waitingResult() const {
    if (verdict.waiting == 0) return std::nullopt;
    return static_cast<RoundResult>(verdict.waiting);
  }

  stage::Image& image(std::string_view name) const { return screen.get<stage::Image>(name); }
  stage::Timer& timer(std::string_view name) const { return screen.get<stage::Timer>(name); }
  stage::Shape& shape(std::string_view name) const { return screen.get<stage::Shape>(name); }
  stage::Label& label(std::string_view name) const { return screen.get<stage::Label>(name); }
};

}  // namespace vantorra::fight
