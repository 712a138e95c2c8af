#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "cpu/draws.h"
#include "game/game.h"

namespace vantorra::testing {
namespace {

// The game's random source, with values a test puts in front of it.
class QueuedRandomPlatform : public stage::Platform {
 public:
  std::optional<double> scriptedRandom() override {
    ++draws;
    if (queued.empty()) return std::nullopt;
    const double value = queued.front();
    queued.pop_front();
    return value;
  }
  void endProgram() override {}

  std::deque<double> queued;
  int draws = 0;
};

// The r that gives choice number n, and the r that gives coin c.
double drawFor(int n) { return (n - 0.5) / 49.0; }
double coinDraw(int c) { return c == 1 ? 0.25 : 0.75; }

struct DrawCase {
  double r;
  int n;
  int c;
};

TEST(CpuDraws, NIsTheWholePartOf49RPlusOneAndCOf2RPlusOne) {
  const DrawCase cases[] = {
      {0.0, 1, 1},  {0.0204, 1, 1},  {0.0205, 2, 1},  {0.4999, 25, 1},
      {0.5, 25, 2}, {0.9795, 48, 2}, {0.9797, 49, 2}, {0.999999999, 49, 2},
  };
  for (const DrawCase& draw : cases) {
    EXPECT_EQ(cpu::choiceNumber(draw.r), draw.n) << draw.r;
    EXPECT_EQ(cpu::coin(draw.r), draw.c) << draw.r;
  }
}

// A launched game, one side's controller, and the situation a case sets up.
class CpuController : public ::testing::Test {
 protected:
  CpuController() { game.launch(); }

  fight::Side& side(int number) { return number == 1 ? game.fight().left : game.fight().right; }

  // Gap g = Player2.Left - Player1.Left. At the back edge the side stands on
  // its bound (0 or 8000); otherwise Player 1 stands at 3000.
  void place(int number, int gap, bool atBackEdge) {
    int player1 = 3000;
    if (atBackEdge) player1 = number == 1 ? 0 : 8000 - gap;
    game.fight().left.fighter.setLeft(player1);
    game.fight().right.fighter.setLeft(player1 + gap);
  }

  std::set<std::string> enabledTimers() {
    std::set<std::string> names;
    for (const stage::Timer* timer : game.stage().fight().timers()) {
      if (timer->enabled()) names.insert(timer->name());
    }
    return names;
  }

  // One controller tick with the given n and c; returns the timers it started.
  std::set<std::string> tick(int number, int n, int c) {
    platform.queued = {drawFor(n), coinDraw(c)};
    platform.draws = 0;
    const std::set<std::string> before = enabledTimers();
    auto& controller = side(number).playerObject<stage::Timer>("CPU#Timer");
    controller.onTick();
    EXPECT_EQ(platform.draws, 2) << "n and c are drawn at every tick";
    std::set<std::string> started;
    for (const std::string& name : enabledTimers()) {
      if (!before.contains(name)) started.insert(name);
    }
    return started;
  }

  std::string poseOf(int number) { return side(number).fighter.picture()->imageName; }

  QueuedRandomPlatform platform;
  game::Game game{platform};
};

enum Who { Both, Player1Only, Player2Only };
constexpr int kKeep = -1;  // the energy is left as it was

struct RowCase {
  Who who;
  int n, c;
  int gap;
  int energy;
  bool ballOut;
  bool atBackEdge;
  std::string_view started;  // the side's move timer, e.g. "KickTimer"; empty: none
  std::string_view pose;     // the fighter's pose afterwards; a side's pose without its Left/Right
  int stepsTowards;          // steps of 100 towards the opponent (negative: away)
  int energyAfter;
};

// What the rows amount to, for both controllers.
const RowCase kRowCases[] = {
    // who        n   c  gap   energy ball  edge   started             pose       steps energy
    {Both, 1, 1, 2000, 1000, false, false, "", "Stand", 1, kKeep},
    {Both, 10, 2, 601, 1000, false, false, "", "Stand", 1, kKeep},
    {Both, 10, 1, 600, 1000, false, false, "KickTimer", "Stand", 0, kKeep},
    {Both, 11, 1, 2000, 1000, false, false, "", "Stand", -1, kKeep},
    {Both, 11, 1, 2000, 1000, false, true, "KickTimer", "Stand", 0, kKeep},
    {Both, 13, 1, 2000, 1000, false, false, "KickTimer", "Stand", 0, kKeep},
    {Both, 14, 1, 2000, 1000, false, false, "CutTimer", "Stand", 0, kKeep},
    {Both, 16, 2, 300, 3500, false, false, "CutTimer", "Stand", 0, kKeep},
    {Both, 17, 1, 2000, 1000, false, false, "BlockTimer", "Block", 0, kKeep},
    {Both, 19, 1, 2000, 3500, false, false, "BlockTimer", "Block", 0, kKeep},
    {Both, 20, 1, 2000, 1000, false, false, "BlockTimer", "Block", 0, kKeep},
    {Both, 21, 1, 2000, 1000, false, false, "PowerTimer", "Stand", 0, kKeep},
    {Player1Only, 22, 2, 699, 1000, false, false, "ThrowTimer", "Stand", 0, kKeep},
    {Player1Only, 49, 1, 0, 1000, false, false, "KickThrowTimer", "Stand", 0, kKeep},
    {Player2Only, 22, 1, 699, 1000, false, false, "ThrowTimer", "Stand", 0, kKeep},
    {Player2Only, 49, 2, 0, 1000, false, false, "KickThrowTimer", "Stand", 0, kKeep},
    {Both, 36, 1, 699, 3500, false, false, "GrabTimer", "Stand", 0, 0},
    {Both, 30, 2, 500, 3600, false, false, "GrabTimer", "Stand", 0, 0},
    {Both, 22, 1, 700, 1000, false, false, "WeakKickTimer", "Stand", 0, kKeep},
    {Both, 24, 1, 700, 1000, false, false, "WeakKickTimer", "Stand", 0, kKeep},
    {Both, 25, 1, 700, 1000, false, false, "PunchTimer", "Stand", 0, kKeep},
    {Both, 29, 1, 700, 1000, false, false, "PunchTimer", "Stand", 0, kKeep},
    {Both, 30, 1, 700, 1000, false, false, "BallTimer", "Fire", 0, kKeep},
    {Both, 37, 1, 2000, 3500, false, false, "BallTimer", "Fire", 0, 3500},
    {Both, 30, 1, 700, 1000, true, false, "", "Stand", 0, kKeep},
    {Both, 33, 1, 700, 3500, false, false, "FireBallTimer", "Stand", 0, 0},
    {Both, 33, 1, 700, 3499, false, false, "BallTimer", "Fire", 0, 3499},
    {Both, 34, 1, 700, 3500, false, false, "BallTimer", "Fire", 0, 3500},
    {Both, 35, 1, 700, 3500, false, false, "SuperSpinTimer", "=Spin1", 0, 0},
    {Both, 36, 1, 700, 3500, false, false, "SuperSlashTimer", "Stand", 0, 0},
    {Both, 36, 1, 700, 3500, true, false, "SuperSlashTimer", "Stand", 0, 0},
    {Both, 36, 1, 700, 3000, true, false, "", "Stand", 0, 3000},
    {Both, 38, 1, 700, 1000, false, false, "FlipTimer", "Stand", 0, kKeep},
    {Both, 39, 1, 700, 1000, false, false, "FlipTimer", "Stand", 0, kKeep},
    {Both, 40, 1, 700, 1000, false, false, "ShockTimer", "Shock1", 0, kKeep},
    {Both, 41, 1, 700, 1000, false, false, "ShockTimer", "Shock1", 0, kKeep},
    {Both, 42, 1, 700, 1000, false, false, "SpinKickTimer", "=SpinKick1", 0, kKeep},
    {Both, 43, 1, 700, 1000, false, false, "SpinKickTimer", "=SpinKick1", 0, kKeep},
    {Both, 44, 1, 700, 1000, false, false, "FloatBackwardTimer", "Float1", 0, kKeep},
    {Both, 45, 1, 2000, 1000, false, false, "FloatBackwardTimer", "Float1", 0, kKeep},
    {Both, 45, 1, 2000, 1000, false, true, "", "Stand", 0, kKeep},
    {Both, 46, 1, 700, 1000, false, false, "FloatForwardTimer", "Float1", 0, kKeep},
    {Both, 48, 1, 700, 1000, false, true, "FloatForwardTimer", "Float1", 0, kKeep},
    {Both, 49, 1, 700, 3500, false, false, "", "Stand", 0, 3500},
};

TEST_F(CpuController, EachRowStartsItsMoveForBothSides) {
  for (const RowCase& row : kRowCases) {
    for (int number : {1, 2}) {
      if ((row.who == Player1Only && number == 2) || (row.who == Player2Only && number == 1)) continue;
      fight::Side& s = side(number);
      place(number, row.gap, row.atBackEdge);
      s.energy = static_cast<std::int16_t>(row.energy);
      s.ball.setVisible(row.ballOut);
      const int leftBefore = s.left();
      const std::string what = "player " + std::to_string(number) + ", n " + std::to_string(row.n) + ", c " +
                               std::to_string(row.c) + ", gap " + std::to_string(row.gap);

      const std::set<std::string> started = tick(number, row.n, row.c);

      std::set<std::string> expected;
      if (!row.started.empty()) expected.insert(std::string(s.prefix) + std::string(row.started));
      EXPECT_EQ(started, expected) << what;
      const std::string pose =
          row.pose.starts_with('=') ? std::string(row.pose.substr(1)) : std::string(s.prefix) + std::string(row.pose);
      EXPECT_EQ(poseOf(number), pose) << what;
      EXPECT_EQ(s.gapAhead(), row.gap - 100 * row.stepsTowards) << what;
      EXPECT_EQ(s.energy, row.energyAfter == kKeep ? row.energy : row.energyAfter) << what;
      EXPECT_EQ(s.opponent->left(), leftBefore + row.gap * (number == 1 ? 1 : -1)) << "the opponent stays put";

      // Back to a standing fighter with nothing running for the next case.
      for (stage::Timer* timer : game.stage().fight().timers()) {
        if (started.contains(timer->name())) timer->setEnabled(false);
      }
      s.show(s.stand);
    }
  }
}

// The thrown ball starts 600 twips right of Player 1's Left, but 300 twips
// left of Player 2's: the offsets are not mirror images.
TEST_F(CpuController, TheBallStartsAtEachSidesOwnOffset) {
  const int ballLeft[] = {3000 + 600, 3700 - 300};
  for (int number : {1, 2}) {
    place(number, 700, false);
    side(number).energy = 1000;
    tick(number, 30, 1);
    EXPECT_TRUE(side(number).ball.visible());
    EXPECT_EQ(side(number).ball.left(), ballLeft[number - 1]) << "player " << number;
  }
}

// Every row needs its fighter standing, in the condition or inside the action.
TEST_F(CpuController, AFighterThatDoesNotStandIsLeftAlone) {
  for (int number : {1, 2}) {
    fight::Side& s = side(number);
    for (std::string_view pose : {"Hurt", "Block", "Duck", "Kick1", "Fall1", "Float2", "Fire"}) {
      for (int gap : {500, 699, 700, 2000}) {
        for (int n = 1; n <= 49; ++n) {
          place(number, gap, false);
          s.energy = 3500;
          s.ball.setVisible(false);
          s.show(s.pose(pose));
          const std::set<std::string> started = tick(number, n, 1 + n % 2);
          EXPECT_TRUE(started.empty()) << pose << " n " << n;
          EXPECT_EQ(s.gapAhead(), gap) << pose << " n " << n;
          EXPECT_EQ(s.energy, 3500) << pose << " n " << n;
          EXPECT_FALSE(s.ball.visible());
          EXPECT_EQ(poseOf(number), std::string(s.prefix) + std::string(pose));
        }
      }
    }
  }
}

// n is drawn before c: swapped, these draws would give n = 13, a strong kick.
TEST_F(CpuController, NIsDrawnBeforeTheCoin) {
  place(1, 699, false);
  side(1).energy = 1000;
  platform.queued = {0.9, 0.25};  // n = 45, c = 1
  side(1).playerObject<stage::Timer>("CPU#Timer").onTick();
  EXPECT_TRUE(side(1).timer(catalogue::Move::KickThrow).enabled());
  EXPECT_FALSE(side(1).timer(catalogue::Move::Kick).enabled());
}

}  // namespace
}  // namespace vantorra::testing
