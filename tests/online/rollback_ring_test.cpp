/*
 * Checks a ring that keeps stage states for the last kFramesKept frames up to the current one:
 * save(f) stores the stage at the start of frame f, restore(f) and at(f) give it back, and
 * holds(f, current) tells which frames are still kept.
 */
#include "online/rollback_ring.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/keys.h"
#include "game/game.h"

namespace vantorra::online {
namespace {

// Player 1 walks right now and then: every frame's game differs from the last.
TEST(RollbackRing, RestoresTheGameAtTheStartOfAKeptFrame) {
  stage::QuietPlatform platform;
  game::Game game(platform);
  game.launch();
  RollbackRing ring;
  std::vector<std::uint64_t> sums;
  const std::int64_t current = 100;
  for (std::int64_t f = 0; f < current; ++f) {
    // Saved before the frame's keys and advance, so frame f's entry is the game at the start of f,
    // matching sums[f].
    ring.save(f, game.stage());
    sums.push_back(stage::checksum(game.stage().save()));
    if (f % 10 == 0) game.stage().keyDown(catalogue::keys::kRight);
    if (f % 10 == 5) game.stage().keyUp(catalogue::keys::kRight);
    game.stage().advance(stage::kUnitsPerFrame);
  }
  ring.save(current, game.stage());
  const std::uint64_t now = stage::checksum(game.stage().save());
  // The oldest kept frame, one in the middle and the last before current; with current 100 the
  // oldest is 100 − kFramesKept + 1.
  for (std::int64_t f : {current - RollbackRing::kFramesKept + 1, std::int64_t{50}, current - 1}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(RollbackRing::holds(f, current));
    ring.restore(f, game.stage());
    EXPECT_EQ(stage::checksum(game.stage().save()), sums[static_cast<std::size_t>(f)]);
    EXPECT_EQ(stage::checksum(ring.at(f)), sums[static_cast<std::size_t>(f)]);
  }
  ring.restore(current, game.stage());
  EXPECT_EQ(stage::checksum(game.stage().save()), now);
}

TEST(RollbackRing, HoldsTheLastFramesUpToTheCurrentOne) {
  struct Case {
    std::int64_t frame;
    std::int64_t current;
    bool held;
  };
  const std::int64_t kept = RollbackRing::kFramesKept;
  // Held exactly when current − kFramesKept < frame ≤ current; a negative frame or one after
  // current is never held.
  const Case cases[] = {
      {0, 0, true},
      {-1, 0, false},
      {1, 0, false},
      {100, 100, true},
      {100 - kept + 1, 100, true},
      {100 - kept, 100, false},
      {0, kept - 1, true},
      {0, kept, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RollbackRing::holds(c.frame, c.current), c.held) << "frame " << c.frame << " at " << c.current;
  }
}

}  // namespace
}  // namespace vantorra::online
