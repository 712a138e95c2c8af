/*
 * Plays a launched game frame by frame and checks which sound cues FightWatch reports, and in
 * which frames. Watched writes game values by name through Readable, taps keys on the stage and
 * steps it one frame at a time. After each step it records, apart from the watch, the frames where
 * the summed health of both players fell and where the right fighter's fall timer turned on. It
 * also collects each cue the watch returns for that frame, so the tests can compare the cue frames
 * with those independently seen frames.
 */
#include "shell/sound/fight_watch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/readable.h"

namespace vantorra::shell {
namespace {

// A built game played frame by frame, as the window steps it, with the
// watch's cues and the frames in which either health fell, read apart from the watch.
class Watched {
 public:
  // The watch is reset only after launch, so it is given the game as it stands once launched.
  Watched() {
    game_.launch();
    watch_.reset(game_);
  }
  // A failed write stops the test and names the value. After each write the watch is reset again,
  // so it starts from the written state.
  void set(const std::string& name, const std::string& value) {
    ASSERT_EQ(readable_.write(name, value), game::Readable::WriteResult::Done) << name;
    watch_.reset(game_);
  }
  // Down and up in one call: a tap that the stage holds until the next frame is stepped.
  void key(int code) {
    game_.stage().keyDown(code);
    game_.stage().keyUp(code);
  }
  // The summed health and the fall timer are read before each step, so a drop or a timer turning
  // on is pinned to the frame just stepped. Frames count from 1 and go on across calls.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      const int healthBefore = game_.fight().state.Player1healthInt + game_.fight().state.Player2healthInt;
      const bool fallBefore = game_.fight().right.timer(catalogue::Move::Fall).enabled();
      game_.stage().advance(stage::kUnitsPerFrame);
      ++frame_;
      if (game_.fight().state.Player1healthInt + game_.fight().state.Player2healthInt < healthBefore) {
        healthFell.push_back(frame_);
      }
      if (!fallBefore && game_.fight().right.timer(catalogue::Move::Fall).enabled()) fallStarted.push_back(frame_);
      for (Cue cue : watch_.step(game_)) heard[cue].push_back(frame_);
      // Any message the stage raises is acknowledged in the same frame it appears.
      if (game_.stage().messageWaiting()) game_.stage().acknowledge();
    }
  }
  game::Game& game() { return game_; }

  // Frames at which each cue was returned, in order. The tests use count to check that a cue was
  // never returned.
  std::map<Cue, std::vector<int>> heard;
  std::vector<int> healthFell, fallStarted;

 private:
  stage::QuietPlatform platform_;
  game::Game game_{platform_};
  game::PlatformLog log_;
  game::Readable readable_{game_, log_};
  FightWatch watch_;
  int frame_ = 0;
};

constexpr int kInsert = 45, kEnd = 35, kLeft = 37, kRight = 39, kDown = 40, kPlayer2Block = 'V';

// Player 2 is moved next to Player 1 so the blow from kInsert lands. Health must fall exactly
// once, and the watch must report a single Hit in that very frame and no other cue.
TEST(FightWatch, ABlowLandingSoundsInTheFrameTheHealthFellAndNothingElseDoes) {
  Watched w;
  w.set("Player2.Left", "3500");
  w.key(kInsert);
  w.frames(30);
  ASSERT_EQ(w.healthFell.size(), 1u);
  EXPECT_EQ(w.heard, (std::map<Cue, std::vector<int>>{{Cue::Hit, w.healthFell}}));
}

// Player 2 blocks one frame before the blow. Health still falls once, but the watch must report
// Block in that frame instead of Hit.
TEST(FightWatch, ABlockedBlowSoundsAsBlocked) {
  Watched w;
  w.set("Player2.Left", "3500");
  w.key(kPlayer2Block);
  w.frames(1);
  w.key(kInsert);
  w.frames(30);
  ASSERT_EQ(w.healthFell.size(), 1u);
  EXPECT_EQ(w.heard, (std::map<Cue, std::vector<int>>{{Cue::Block, w.healthFell}}));
}

// The kick from kEnd knocks Player 2 down once. KnockDown must come in the frame the right
// fighter's fall timer turned on, and Hit must come in each frame where health fell.
TEST(FightWatch, AStrongKickSoundsItsBlowAndTheFallItStarts) {
  Watched w;
  w.set("Player2.Left", "3900");
  w.key(kEnd);
  w.frames(90);
  ASSERT_EQ(w.fallStarted.size(), 1u);
  EXPECT_EQ(w.heard[Cue::KnockDown], w.fallStarted);
  EXPECT_EQ(w.heard[Cue::Hit], w.healthFell);
}

// Each sequence is entered before the first frame, so its Special or Super cue must come in frame
// 1 and only once over the next 300 frames. Flight is heard only for the moves that throw
// something.
TEST(FightWatch, SequencesSoundAsSpecialOrSuperMovesAndAFireballAsItFlies) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    Cue starts;
    bool flies;
  };
  const Case cases[] = {
      {"shock", {kLeft, kRight, kInsert}, Cue::Special, false},
      {"thrown ball", {kLeft, kRight, 46}, Cue::Special, true},
      {"throw", {kRight, 46}, Cue::Special, false},
      {"super slash", {kRight, kDown, kLeft, kInsert}, Cue::Super, false},
      {"fireball", {kRight, kDown, kLeft, kEnd}, Cue::Super, true},
  };
  for (const Case& c : cases) {
    Watched w;
    // Player 2 stands further off than in the blow tests.
    w.set("Player2.Left", "7000");
    for (int code : c.keys) w.key(code);
    w.frames(1);
    EXPECT_EQ(w.heard[c.starts], std::vector<int>{1}) << c.name;
    w.frames(300);
    EXPECT_EQ(w.heard[c.starts].size(), 1u) << c.name;
    EXPECT_EQ(w.heard.count(Cue::Flight), c.flies ? 1u : 0u) << c.name;
    // A plain move is none of them.
    EXPECT_EQ(w.heard.count(c.starts == Cue::Special ? Cue::Super : Cue::Special), 0u) << c.name;
  }
}

// With a 12-step limit the run lasts 12 × 84 + 20 = 1028 frames, past the end. Each of the last
// ten steps must tick once, time running out must be heard once, and no KnockOut may come with it.
TEST(FightWatch, TheClocksLastTenStepsTickAndTimeRunningOutIsHeardOnce) {
  Watched w;
  w.set("TimeLimit", "12");
  w.frames(12 * 84 + 20);  // a clock step is 1.4 s, 84 frames
  EXPECT_EQ(w.heard[Cue::Tick].size(), 10u);
  EXPECT_EQ(w.heard[Cue::TimeUp].size(), 1u);
  EXPECT_EQ(w.heard.count(Cue::KnockOut), 0u);
}

// Player 2 is left with 10 health so one blow ends the fight, and the knock-out must be heard
// once. With the title screen showing, a clock set to 11 steps and run for three steps must not
// tick.
TEST(FightWatch, AKnockOutIsHeardAndTheClockBehindTheTitleScreenIsNot) {
  Watched w;
  w.set("Player2.Left", "3500");
  w.set("Player2healthInt", "10");
  w.key(kInsert);
  w.frames(60);
  EXPECT_EQ(w.heard[Cue::KnockOut].size(), 1u);
  ASSERT_TRUE(w.game().stage().title().visible());
  w.set("TimeLimit", "11");
  w.frames(3 * 84);
  EXPECT_EQ(w.heard.count(Cue::Tick), 0u);
}

}  // namespace
}  // namespace vantorra::shell
