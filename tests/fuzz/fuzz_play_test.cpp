#include "tests/fuzz/fuzz_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vantorra::testing {
namespace {

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every input of the fuzzer's seed corpus plays without breaking a rule, in
// every build, not only the fuzzer's.
TEST(FuzzCorpus, EverySeedPlaysWithoutBreakingARule) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VANTORRA_FUZZ_CORPUS_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fuzz::playAndCheck(bytesOf(entry.path())), "");
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

// The rules catch what they are for: a long play with a duck key held and
// released, walking into the opponent and every button, all within the rules.
TEST(FuzzCorpus, OddInputsPlayWithoutBreakingARule) {
  const std::vector<std::vector<std::uint8_t>> plays{
      {},
      {0},
      {0, 2, 6, 200, 6, 255, 2, 2, 6, 255},                 // Down held for a minute, then let go
      {0, 1, 4, 255, 0, 1, 4, 255, 0, 1, 4, 255, 6, 255},   // Right, Right, Right, a long wait
      {3, 0, 3, 1, 6, 255, 6, 255, 6, 255, 3, 0, 3, 255},   // both to the computer, then FIGHT and End
      {7, 1, 0, 250, 4, 10, 2, 250, 7, 2, 0, 255, 4, 255},  // any key code, 1 ms and 3 ms steps
  };
  for (const auto& bytes : plays) EXPECT_EQ(fuzz::playAndCheck(bytes), "");
}

// Each rule catches what breaks it. A fixture is a few steps of a launched
// game, done through its objects: every step but the last keeps within the
// rules, as near their line as it can, and the last breaks the named rule.
struct Fixture {
  std::string name;
  fuzz::Rule rule;
  std::vector<std::function<void(game::Game&)>> steps;
};

TEST(FuzzRules, EachRuleCatchesAFixtureThatBreaksIt) {
  using Game = game::Game;
  const std::vector<Fixture> fixtures{
      {"a handler names an object the screen lacks",
       fuzz::Rule::NothingThrows,
       {[](Game& game) {
          stage::Timer& punch = game.fight().left.timer(catalogue::Move::Punch);
          punch.onTick = [&game] { game.stage().fight().get<stage::Image>("NoSuchPose"); };
          punch.setEnabled(true);
        },
        [](Game& game) {
          game.stage().advance(stage::milliseconds(game.fight().left.timer(catalogue::Move::Punch).interval()));
        }}},
      {"Player 1 shows Player 2's stand pose",
       fuzz::Rule::OwnPoses,
       {[](Game& game) { game.fight().left.show(game.fight().left.pose("Punch1")); },
        [](Game& game) { game.fight().left.show(game.fight().right.stand); }}},
      {"Player 2 shows a picture of the title screen that has the place of one of its own on the fight screen",
       fuzz::Rule::OwnPoses,
       {[](Game& game) { game.fight().right.show(game.fight().right.pose("Punch1")); },
        [](Game& game) { game.fight().right.show(game.stage().title().get<stage::Image>("Boom3")); }}},
      {"Player 1, hidden, shows Player 2's stand pose, a change the screen does not count",
       fuzz::Rule::OwnPoses,
       {[](Game& game) { game.fight().left.fighter.setVisible(false); },
        [](Game& game) { game.fight().left.show(game.fight().right.stand); }}},
      {"Player 1 a knock-back beyond its edge",
       fuzz::Rule::WithinEdges,
       {[](Game& game) { game.fight().left.fighter.setLeft(-799); },
        [](Game& game) { game.fight().left.fighter.setLeft(-800); }}},
      {"Player 2 a knock-back beyond its edge",
       fuzz::Rule::WithinEdges,
       {[](Game& game) { game.fight().right.fighter.setLeft(8799); },
        [](Game& game) { game.fight().right.fighter.setLeft(8800); }}},
      {"Player 2 moved to 500 twips from Player 1 with no grab",
       fuzz::Rule::OnlyAGrabCloses,
       {[](Game& game) { game.fight().right.fighter.setLeft(game.fight().left.left() + 501); },
        [](Game& game) { game.fight().right.fighter.setLeft(game.fight().left.left() + 500); }}},
      {"Player 2's energy bar narrower than 0",
       fuzz::Rule::NoNegativeBar,
       {[](Game& game) { game.fight().right.energyBar.setWidth(0); },
        [](Game& game) { game.fight().right.energyBar.setWidth(-1); }}},
      {"Player 1 left in a punch pose with no timer running",
       fuzz::Rule::NobodyStuck,
       {[](Game& game) { game.fight().left.show(game.fight().left.pose("Punch1")); },
        [](Game& game) { game.stage().advance(sim::PoseWatch::kLimit); },
        [](Game& game) { game.stage().advance(stage::kUnitsPerMs); }}},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    fuzz::QuietPlatform platform;
    Game game(platform);
    game.launch();
    fuzz::Rules rules(game);
    for (std::size_t i = 0; i + 1 < fixture.steps.size(); ++i) {
      const std::optional<fuzz::Breach> early = rules.check([&] { fixture.steps[i](game); });
      EXPECT_FALSE(early) << "step " << i + 1 << ": " << early->what;
    }
    const std::optional<fuzz::Breach> breach = rules.check([&] { fixture.steps.back()(game); });
    if (!breach) {
      ADD_FAILURE() << "no rule broken";
      continue;
    }
    EXPECT_EQ(breach->rule, fixture.rule) << breach->what;
  }
}

}  // namespace
}  // namespace vantorra::testing
