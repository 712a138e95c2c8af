/*
 * Drives the shell through Qt events and its event loop and checks what reaches the game: keys
 * sent to the fight window's key receiver, held keys repeating and being released on focus loss,
 * keys held back while a stage handler runs, the virtual clock against real time, and the close
 * box. It also checks caption wrapping and PixelGrid's mapping of twips to pixels.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <map>

#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

using ShellBehaviour = ShellTest;

// Runs the event loop until the condition holds or two seconds pass.
bool processUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  // The condition is tested once more after the loop, so one that turns true on the last pass
  // still counts; one that never holds just spins the loop for two seconds.
  return done();
}

TEST_F(ShellBehaviour, KeysOfTheTextBoxReachTheGame) {
  std::vector<int> downs;
  fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&downs](int code, int) { downs.push_back(code); };
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(shell().fightWindow().keyReceiver(), &insert);
  EXPECT_EQ(downs, std::vector<int>{45});
}

TEST(HeldKeys, EveryKeyHeldAtTheTextBoxRepeatsAndLosingTheFocusReleasesEachOnce) {
  // Repeats start 100 ms after a press and then come every 20 ms (20'000 microseconds).
  Shell shell(false, RepeatTiming{.delayMs = 100, .intervalUs = 20'000});
  shell.start();
  std::map<int, int> downs, ups;
  auto& textBox = shell.game().stage().fight().get<stage::TextBox>("KeyEnterText");
  textBox.onKeyDown = [&downs](int code, int) { ++downs[code]; };
  textBox.onKeyUp = [&ups](int code, int) { ++ups[code]; };
  QLineEdit* receiver = shell.fightWindow().keyReceiver();
  auto press = [receiver](int qtKey, bool platformRepeat) {
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, {}, platformRepeat);
    QApplication::sendEvent(receiver, &event);
  };
  press(Qt::Key_Right, false);
  press(Qt::Key_A, false);
  press(Qt::Key_A, true);  // the window system repeats only the key pressed last: dropped
  EXPECT_EQ(downs, (std::map<int, int>{{39, 1}, {65, 1}}));
  // Both held keys repeat, not only the last one pressed; with these timings the fourth down of
  // each comes after about 140 ms, well within two seconds.
  ASSERT_TRUE(processUntil([&] { return downs[39] >= 4 && downs[65] >= 4; }));

  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(receiver, &focusOut);
  EXPECT_EQ(ups, (std::map<int, int>{{39, 1}, {65, 1}}));
  const auto downsAtFocusLoss = downs;
  processUntil([] { return false; });
  EXPECT_EQ(downs, downsAtFocusLoss);
  EXPECT_EQ(ups, (std::map<int, int>{{39, 1}, {65, 1}}));
}

TEST_F(ShellBehaviour, KeysWaitUntilTheRunningHandlerHasReturned) {
  std::vector<int> downs;
  bool handlerRunning = false;
  // The flag is true only while the timer's tick runs, so this asserts that no key handler is
  // entered inside it.
  fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&](int code, int) {
    EXPECT_FALSE(handlerRunning);
    downs.push_back(code);
  };
  auto& refresh = fight().get<stage::Timer>("RefreshForm");
  refresh.onTick = [&] {
    handlerRunning = true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(shell().fightWindow().keyReceiver(), &press);
    handlerRunning = false;
  };
  // Advancing the stage is expected to tick RefreshForm, which sends Key_Left; the press is held
  // back, so downs stays empty until the event loop runs.
  stage().advance(stage::milliseconds(1000));
  EXPECT_TRUE(downs.empty());
  ASSERT_TRUE(processUntil([&] { return !downs.empty(); }));
  EXPECT_EQ(downs, std::vector<int>{37});
}

TEST_F(ShellBehaviour, TheVirtualClockFollowsRealTime) {
  const stage::VirtualTime start = stage().clock().now();
  QElapsedTimer real;
  real.start();
  ASSERT_TRUE(processUntil([&] { return stage().clock().now() - start >= stage::milliseconds(200); }));
  // Never ahead of real time.
  EXPECT_LE(stage().clock().now() - start, stage::milliseconds(real.elapsed() + 17));
}

TEST(CloseBox, OfEitherWindowEndsTheProgram) {
  // Each window is tried with a fresh shell; the title screen is shown first so both windows are
  // visible before either is closed.
  for (bool titleWindow : {false, true}) {
    Shell shell;
    shell.start();
    shell.game().stage().show(shell.game().stage().title());
    shell.titleWindow().sync();
    ScreenWindow& window = titleWindow ? shell.titleWindow() : shell.fightWindow();
    ASSERT_TRUE(window.isVisible());
    window.close();
    EXPECT_TRUE(shell.game().stage().ended()) << titleWindow;
    EXPECT_FALSE(shell.fightWindow().isVisible()) << titleWindow;
    EXPECT_FALSE(shell.titleWindow().isVisible()) << titleWindow;
  }
}

TEST(WrapToWidth, BreaksACaptionBetweenWordsWhereItDoesNotFit) {
  const QFontMetrics metrics(controlFont());
  EXPECT_EQ(wrapToWidth("Player 1 CPU", metrics, 1000), QStringLiteral("Player 1 CPU"));
  // A width of 1 fits no word, so every space becomes a line break; the words themselves stay
  // whole.
  EXPECT_EQ(wrapToWidth("Player 1 CPU", metrics, 1), QStringLiteral("Player\n1\nCPU"));
  const int width = metrics.horizontalAdvance("Player 1");
  EXPECT_EQ(wrapToWidth("Player 1 CPU", metrics, width), QStringLiteral("Player 1\nCPU"));
}

TEST(PixelGrid, MapsTwipsToDevicePixelsSoNeighboursMeet) {
  const PixelGrid one(1.0), two(2.0), odd(1.25);
  // At ratio 1, 15 twips make a pixel: 3000 twips give 200.
  EXPECT_EQ(one.px(3000), 200);
  EXPECT_EQ(two.px(3000), 400);
  EXPECT_EQ(one.rect(4800, 360, 3495, 495), QRect(320, 24, 233, 33));
  EXPECT_EQ(two.rect(4800, 360, 3495, 495), QRect(640, 48, 466, 66));
  // Boxes that share an edge in twips share it in pixels at any ratio.
  for (const PixelGrid& grid : {one, two, odd}) {
    // A QRect's right() is left + width - 1, so adding one gives the first pixel past the box,
    // which must be the next box's left.
    EXPECT_EQ(grid.rect(0, 0, 1010, 10).right() + 1, grid.rect(1010, 0, 700, 10).left()) << grid.ratio();
  }
  EXPECT_EQ(two.scaled(10), 20);
}

}  // namespace
}  // namespace vantorra::shell::testing
