/*
 * Tests the soak tools. PoseWatch is given a time at each look and reports a fighter that has been
 * out of its stand pose for more than 30 s, once per spell, marked stuck when no move timer of its
 * own side is running; forget starts every spell again. soak plays rounds from a seed and counts
 * each result once, and its printed report is compared to check that a seed replays the same
 * rounds. The command-line program is run as a child process through std::system, with its output
 * sent to scratch files named by process id, to check exit statuses and what it prints.
 */
#include "sim/soak.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

// Converts seconds to virtual time: seconds(2) is 2 * milliseconds(1000); a fractional count is
// cut down to a whole number of units by the cast.
constexpr stage::VirtualTime seconds(double count) {
  return static_cast<stage::VirtualTime>(count * stage::milliseconds(1000));
}

// Members are built in declaration order, so game exists before watch takes its fight; launch runs
// after both are built.
class PoseWatchTest : public ::testing::Test {
 protected:
  PoseWatchTest() { game.launch(); }
  fight::Side& player1() { return game.fight().left; }

  RecordingPlatform platform;
  game::Game game{platform};
  sim::PoseWatch watch{game.fight()};
};

// The spell starts at the first look that sees the fighter out of stand, 2 s here, so 32 s is
// exactly 30 s and not yet reported, while one unit later is.
TEST_F(PoseWatchTest, AFighterOutOfItsStandPoseOver30sWithNoTimerOfItsSideIsStuck) {
  EXPECT_TRUE(watch.look(seconds(1)).empty());
  player1().show(player1().pose("Float1"));
  EXPECT_TRUE(watch.look(seconds(2)).empty());
  EXPECT_TRUE(watch.look(seconds(32)).empty()) << "30 s exactly is not yet too long";
  const auto found = watch.look(seconds(32) + 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].player, 1);
  EXPECT_EQ(found[0].pose, "LeftFloat1");
  EXPECT_EQ(found[0].leftStandAt, seconds(2));
  EXPECT_TRUE(found[0].stuck);
  EXPECT_TRUE(watch.look(seconds(60)).empty()) << "one spell is reported once";
}

// With its own ball timer running the fighter is reported as held, not stuck, and not again while
// held; once the timer stops, the same spell is reported a second time, now as stuck.
TEST_F(PoseWatchTest, ARunningTimerOfItsSideMakesItHeldUntilTheTimerStops) {
  game.fight().right.show(game.fight().right.pose("Fire"));
  stage::Timer& ball = game.fight().right.timer(catalogue::Move::Ball);
  ball.setEnabled(true);
  watch.look(0);
  auto found = watch.look(seconds(31));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].player, 2);
  EXPECT_FALSE(found[0].stuck);
  EXPECT_TRUE(watch.look(seconds(40)).empty());
  ball.setEnabled(false);
  found = watch.look(seconds(41));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].stuck);
}

// Neither the other side's timers, the controller nor the ever-running tornado follower count.
TEST_F(PoseWatchTest, OnlyTheFightersOwnMoveTimersCount) {
  // The hurt pose with four timers running that are not its own move timers is still stuck.
  player1().show(player1().hurt);
  for (const char* name : {"RightHurtTimer", "CPU1Timer", "LeftTornadoTimer", "Player1KeyTimer1"}) {
    game.stage().fight().get<stage::Timer>(name).setEnabled(true);
  }
  watch.look(0);
  const auto found = watch.look(seconds(31));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].stuck);
}

TEST_F(PoseWatchTest, StandingAgainStartsANewSpell) {
  player1().show(player1().block);
  watch.look(0);
  // Seen standing at 20 s, the spell ends; the block seen at 25 s starts a new one, which reaches
  // more than 30 s only one unit after 55 s.
  player1().show(player1().stand);
  watch.look(seconds(20));
  player1().show(player1().block);
  watch.look(seconds(25));
  EXPECT_TRUE(watch.look(seconds(55)).empty());
  EXPECT_EQ(watch.look(seconds(55) + 1).size(), 1u);
}

// A game put back to an earlier state is watched afresh: neither the spell
// under way nor what was reported of it carries over.
TEST_F(PoseWatchTest, ForgettingStartsEverySpellAnewAndReportsItAgain) {
  player1().show(player1().block);
  std::vector<sim::PoseWatch::Finding> found;
  // This overload fills the given vector; the empty result after the look at 40 s shows it is
  // cleared on each look.
  watch.look(0, found);
  watch.look(seconds(31), found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].stuck);
  watch.forget();
  watch.look(seconds(40), found);
  EXPECT_TRUE(found.empty()) << "the spell starts again at 40 s";
  watch.look(seconds(70), found);
  EXPECT_TRUE(found.empty());
  watch.look(seconds(70) + 1, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].leftStandAt, seconds(40));
}

// Adds the counts of every outcome kind, each entry's second member being its count.
long long total(const sim::SoakReport& report) {
  return std::accumulate(report.outcomes.begin(), report.outcomes.end(), 0LL,
                         [](long long sum, const auto& kind) { return sum + kind.second; });
}

TEST(Soak, PlaysTheRoundsAskedForAndCountsEachResultOnce) {
  const sim::SoakReport report = sim::soak({.rounds = 6, .seed = 7});
  EXPECT_EQ(report.rounds, 6);
  EXPECT_EQ(total(report), 6);
  EXPECT_GT(report.gameSeconds, 0.0);
  // Each round may take at most 140 game seconds.
  EXPECT_LE(report.gameSeconds, 6 * 140.0);
  EXPECT_EQ(report.failure, "");
}

// The seed is the soak's own: the same seed replays the same rounds, another varies them.
TEST(Soak, ASeedGivesTheSameRoundsEveryTimeAndAnotherSeedOthers) {
  // Prints the whole report to a string, so equal strings mean the same rounds; without a seed the
  // rounds are still the same from run to run, and differ from seed 11.
  auto run = [](std::optional<std::uint64_t> seed) {
    std::ostringstream out;
    sim::printReport(sim::soak({.rounds = 4, .seed = seed}), out);
    return out.str();
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
  EXPECT_EQ(run(std::nullopt), run(std::nullopt));
  EXPECT_NE(run(std::nullopt), run(11));
}

// A file of this test process alone: other builds may run the same tests at once.
std::string scratch(const std::string& name) {
  return ::testing::TempDir() + "vantorra_soak_" + std::to_string(getpid()) + "_" + name;
}

struct CommandCase {
  const char* arguments;
  int status;
  const char* saying;  // found in the error output
};

TEST(SoakProgram, ABadCommandLineGetsStatusTwoAndSaysWhy) {
  // Each bad command line must exit with status 2, say why and print usage on the error output,
  // and write nothing to the report output.
  const CommandCase cases[] = {
      {"--soak", 2, "number of rounds"},
      {"--soak 0", 2, "number of rounds"},
      {"--soak many", 2, "number of rounds"},
      {"--soak 3 --seed", 2, "--seed needs a value"},
      {"--soak 3 --seed -1", 2, "--seed takes"},
      {"--soak 3 --seed 1x", 2, "--seed takes"},
      {"--soak 3 --step 0", 2, "--step takes"},
      {"--soak 3 --step fast", 2, "--step takes"},
      {"--soak 3 --rounds 4", 2, "unknown option: --rounds"},
  };
  const std::string out = scratch("out");
  const std::string err = scratch("err");
  for (const CommandCase& c : cases) {
    // VANTORRA_SIM_PATH is the program's path; the shell sends its standard output and error to
    // the two scratch files.
    const std::string command = std::string(VANTORRA_SIM_PATH) + " " + c.arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    // WEXITSTATUS is only meaningful when the child ended by exiting, not by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
    std::ifstream in(err);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find(c.saying), std::string::npos) << c.arguments << ": " << message;
    EXPECT_NE(message.find("usage:"), std::string::npos) << c.arguments;
    std::ifstream report(out);
    // An empty report file means peek finds the end at once.
    EXPECT_EQ(report.peek(), std::ifstream::traits_type::eof()) << c.arguments << ": no rounds are played";
  }
  // The scratch files are removed only after every case has run.
  std::remove(out.c_str());
  std::remove(err.c_str());
}

TEST(SoakProgram, ReportsRoundsOutcomesAndStuckFighters) {
  const std::string out = scratch("report");
  // A run that succeeds must exit with 0 and print the round count, the outcome counts and the
  // number of stuck fighters.
  const std::string command = std::string(VANTORRA_SIM_PATH) + " --soak 3 --seed 5 --step 1 >" + out;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* line : {"rounds played: 3\n", "outcomes:\n", "  draw: ", "stuck fighters: 0\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
  }
  std::remove(out.c_str());
}

}  // namespace
}  // namespace vantorra::testing
