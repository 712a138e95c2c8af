#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/moves.h"
#include "catalogue/player_timers.h"
#include "game/game.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

struct BuiltGame {
  RecordingPlatform platform;
  game::Game game{platform};
  stage::Stage& stage = game.stage();
  fight::Fight& fight = game.fight();
};

// A row added to the catalogue without a family to play it, or a timer of a
// layout nobody wired, would never do anything when it ticks.
TEST(Catalogue, EveryTimerOfBothScreensHasATickHandlerOnceTheGameIsBuilt) {
  BuiltGame built;
  for (const stage::Screen* screen : {&built.stage.fight(), &built.stage.title()}) {
    for (const stage::Timer* timer : screen->timers()) EXPECT_TRUE(timer->onTick) << timer->name();
  }
}

// Each side reaches its own timers by move, by the side's naming.
TEST(Catalogue, EachSideFindsItsOwnTimerOfEveryMoveAndOfEveryPlayerTimer) {
  BuiltGame built;
  for (const fight::Side* side : built.fight.sides()) {
    for (const catalogue::MoveRow& row : catalogue::kMoves) {
      const stage::Timer& timer = side->timer(row.move);
      EXPECT_EQ(timer.name(), std::string(side->prefix) + std::string(row.name) + "Timer");
      EXPECT_EQ(timer.interval(), row.intervalMs) << timer.name();
    }
    for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) {
      const stage::Timer& timer = side->timer(row.timer);
      EXPECT_EQ(timer.name(), catalogue::forPlayer(row.name, side->number));
      EXPECT_EQ(timer.interval(), row.intervalMs) << timer.name();
    }
  }
}

// With every move and player timer of both sides running, a knock-out's reset
// stops all of them but the spin kicks, the shocks, the tornado followers and
// the third super-sequence timers.
TEST(Catalogue, TheRoundsResetStopsEverySidesTimerButTheOnesThatRunOn) {
  BuiltGame built;
  built.game.launch();
  // The judge first looks at 100 ms; every timer started just before falls due after it.
  built.stage.advance(stage::milliseconds(100) - 1);
  for (const fight::Side* side : built.fight.sides()) {
    for (const catalogue::MoveRow& row : catalogue::kMoves) side->timer(row.move).setEnabled(true);
    for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) side->timer(row.timer).setEnabled(true);
  }
  built.fight.state.Player2healthInt = 0;
  built.stage.advance(1);
  ASSERT_EQ(built.platform.messages, std::vector<std::string>{"Player 1 WINS!"});
  built.stage.acknowledge();

  std::set<std::string> running;
  for (const fight::Side* side : built.fight.sides()) {
    for (const stage::Timer* timer : side->moveTimers) {
      if (timer->enabled()) running.insert(timer->name());
    }
    for (const stage::Timer* timer : side->playerTimers) {
      if (timer->enabled()) running.insert(timer->name());
    }
  }
  EXPECT_EQ(running,
            (std::set<std::string>{"LeftSpinKickTimer", "RightSpinKickTimer", "LeftShockTimer", "RightShockTimer",
                                   "LeftTornadoTimer", "RightTornadoTimer", "Player1KeyDown3", "Player2KeyDown3"}));
}

}  // namespace
}  // namespace vantorra::testing
