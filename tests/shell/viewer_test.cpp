#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "game/readable.h"
#include "playback/playback.h"
#include "shell/host/shell.h"
#include "shell/session/replay_script.h"

namespace vantorra::shell::testing {
namespace {

constexpr stage::VirtualTime kFrame = stage::kUnitsPerFrame;

// Player 1 holds Right from frame 3 to 103; Player 2 taps its forward key at frame 150.
constexpr std::string_view kWalk = "frames 3\nkeydown 39\nframes 100\nkeyup 39\nframes 47\nkey 65\nframes 150\n";

ReplayScript read(std::string_view text) {
  auto result = readReplay(text);
  if (const auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  return std::get_if<ReplayScript>(&result) ? std::get<ReplayScript>(result) : ReplayScript{};
}

// Every name but the message boxes, which the window keeps in its session.
std::string stateOf(game::Game& game) {
  const game::PlatformLog log;
  const game::Readable readable(game, log);
  std::string text;
  for (const std::string& name : readable.names()) {
    if (!name.starts_with("MessageBox.")) text += name + '=' + readable.read(name).value_or("") + '\n';
  }
  return text;
}

void press(Shell& shell, Qt::Key key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(shell.fightWindow().keyReceiver(), &down);
  QApplication::sendEvent(shell.fightWindow().keyReceiver(), &up);
}

// A jump anywhere, forward or back, leaves the window's game as the playback
// has it at that frame. (The window's game has also received what the
// recording gives at the frame itself: the frames here receive nothing.)
TEST(ViewerInTheWindow, ASeekLeavesTheGameWhereThePlaybackHasIt) {
  Shell shell;
  shell.replay(read(kWalk));
  shell.start();
  playback::Playback reference(read(kWalk));
  for (std::int64_t frame : {60, 10, 0, 104, 299, 300, 149, 151, 2}) {
    shell.seekReplay(frame);
    reference.seek(frame);
    EXPECT_EQ(shell.game().stage().clock().now(), frame * kFrame) << "at frame " << frame;
    EXPECT_EQ(stateOf(shell.game()), stateOf(reference.game())) << "at frame " << frame;
    EXPECT_EQ(shell.deck().replayFrame(), frame);
  }
}

// Paused, Right and Left step the window's game a frame either way; the keys never reach the game.
TEST(ViewerInTheWindow, PausedTheArrowsStepFrames) {
  Shell shell;
  shell.replay(read(kWalk));
  shell.start();
  press(shell, Qt::Key_Space);
  ASSERT_TRUE(shell.viewer()->paused());
  press(shell, Qt::Key_Home);
  EXPECT_EQ(shell.deck().replayFrame(), 0);
  for (int i = 0; i < 30; ++i) press(shell, Qt::Key_Right);
  EXPECT_EQ(shell.deck().replayFrame(), 30);
  const int walked = shell.game().fight().left.fighter.left();
  EXPECT_GT(walked, 3000);
  for (int i = 0; i < 30; ++i) press(shell, Qt::Key_Left);
  EXPECT_EQ(shell.deck().replayFrame(), 0);
  EXPECT_EQ(shell.game().fight().left.fighter.left(), 3000);
  press(shell, Qt::Key_End);
  EXPECT_EQ(shell.deck().replayFrame(), 300);
}

// Player 1 taken over mid-walk: the recording's held Right is let go, the
// keyboard plays Player 1 only and the recording still plays Player 2.
TEST(ViewerInTheWindow, ATakeOverHandsOnlyThatFighterToTheKeyboard) {
  Shell shell;
  shell.replay(read(kWalk));
  shell.start();
  shell.seekReplay(50);
  const int left = shell.game().fight().left.fighter.left();
  ASSERT_TRUE(shell.takeOver(true, false));
  EXPECT_FALSE(shell.deck().replaying());
  EXPECT_TRUE(shell.deck().keyboardPlays(37));   // Player 1's Left
  EXPECT_FALSE(shell.deck().keyboardPlays(65));  // Player 2's forward stays the recording's
  // Stepped on without a key, Player 1 stands; Player 2 steps in at frame 150 as recorded.
  stage::Stage& stage = shell.game().stage();
  for (int frame = 50; frame < 200; ++frame) {
    shell.deck().playDueInput();
    stage.advance(kFrame);
    shell.deck().stepped();
  }
  EXPECT_EQ(shell.game().fight().left.fighter.left(), left);
  EXPECT_LT(shell.game().fight().right.fighter.left(), 5000);
}

// Up and Down play faster and slower; at a quarter speed four of real time's
// steps make a frame; past either end the speed stays.
TEST(ViewerInTheWindow, SpeedsFromAQuarterToFourTimes) {
  Shell shell;
  shell.replay(read(kWalk));
  shell.start();
  Viewer& viewer = *shell.viewer();
  struct Case {
    int speed;
    const char* shown;
    int framesForEightSteps;
  };
  for (const Case& c :
       {Case{-2, "x 1/4", 2}, Case{-1, "x 1/2", 4}, Case{0, "x 1", 8}, Case{1, "x 2", 16}, Case{2, "x 4", 32}}) {
    viewer.setSpeed(c.speed);
    int frames = 0;
    for (int step = 0; step < 8; ++step) frames += viewer.framesDue(1);
    EXPECT_EQ(frames, c.framesForEightSteps) << c.shown;
    EXPECT_EQ(viewer.state().toStdString(), c.shown);
  }
  press(shell, Qt::Key_Up);
  EXPECT_EQ(viewer.speed(), Viewer::kFastest);
  for (int i = 0; i < 6; ++i) press(shell, Qt::Key_Down);
  EXPECT_EQ(viewer.speed(), Viewer::kSlowest);
  press(shell, Qt::Key_Space);
  EXPECT_EQ(viewer.framesDue(4), 0);
  EXPECT_EQ(viewer.state().toStdString(), "paused");
}

}  // namespace
}  // namespace vantorra::shell::testing
