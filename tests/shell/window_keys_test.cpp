/*
 * Tests how the shell treats window keys and game keys: windowKeyFor's mapping, the title screen's
 * keys and hint, pausing, the move list and the replay window titles. Tests on
 * WindowKeysInTheShell use the ShellTest fixture's shell; the others build and start their own
 * Shell. Keys go straight to the fight window's keyReceiver or the title window through
 * QApplication::sendEvent. What the game hears is caught by replacing the onKeyDown and onKeyUp
 * handlers of the "KeyEnterText" text box. processUntil turns the event loop for checks that
 * depend on timers or the clock.
 */
#include "shell/input/window_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "control/move_list.h"
#include "shell/session/replay_script.h"
#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

using WindowKeysInTheShell = ShellTest;

// Runs events in 10 ms slices until done holds or ms pass, then returns done once more, so a
// timeout gives false. With a predicate that is never true, it simply lets ms of events run.
bool processUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Delivers the event at once. Passing down as false sends the release instead of the press.
void sendKey(QObject* to, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool down = true) {
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers);
  QApplication::sendEvent(to, &event);
}

// Shift does not stop Space from confirming, but Ctrl or Alt turns even a window key into nullopt.
// Keys the window does not use, such as A, F2 and Insert, also give nullopt.
TEST(WindowKeyFor, NamesTheWindowsKeysAndLeavesTheRestAndEveryCtrlOrAltKey) {
  const std::tuple<int, Qt::KeyboardModifiers, std::optional<WindowKey>> cases[] = {
      {Qt::Key_Pause, Qt::NoModifier, WindowKey::Pause},
      {Qt::Key_Escape, Qt::NoModifier, WindowKey::Escape},
      {Qt::Key_Return, Qt::NoModifier, WindowKey::Confirm},
      {Qt::Key_Enter, Qt::KeypadModifier, WindowKey::Confirm},
      {Qt::Key_Space, Qt::ShiftModifier, WindowKey::Confirm},
      {Qt::Key_F1, Qt::NoModifier, WindowKey::MoveList},
      {Qt::Key_M, Qt::NoModifier, WindowKey::Mute},
      {Qt::Key_M, Qt::ControlModifier, std::nullopt},
      {Qt::Key_Return, Qt::AltModifier, std::nullopt},
      {Qt::Key_Insert, Qt::NoModifier, std::nullopt},
      {Qt::Key_A, Qt::NoModifier, std::nullopt},
      {Qt::Key_F2, Qt::NoModifier, std::nullopt},
  };
  for (const auto& [key, modifiers, expected] : cases) EXPECT_EQ(windowKeyFor(key, modifiers), expected) << key;
}

// The title screen shown as a result's reset shows it: the fight screen hidden.
void toTitle(Shell& shell) {
  // Shows the title before hiding the fight screen, then syncs so the windows follow the stage's
  // visibility.
  shell.game().stage().show(shell.game().stage().title());
  shell.game().stage().hide(shell.game().stage().fight());
  shell.windows().sync();
}

TEST(TitleKeys, ReturnEnterAndSpacePressFightEscapePressesExitAndCtrlNeither) {
  const std::tuple<int, Qt::KeyboardModifiers, bool, bool> cases[] = {
      // key            modifiers          fights  ends
      {Qt::Key_Return, Qt::NoModifier, true, false},       {Qt::Key_Enter, Qt::KeypadModifier, true, false},
      {Qt::Key_Space, Qt::NoModifier, true, false},        {Qt::Key_Escape, Qt::NoModifier, false, true},
      {Qt::Key_Return, Qt::ControlModifier, false, false}, {Qt::Key_Insert, Qt::NoModifier, false, false},
  };
  // Uses a new Shell for each case, so one case's Fight or Exit cannot affect the next.
  for (const auto& [key, modifiers, fights, ends] : cases) {
    Shell shell;
    shell.start();
    toTitle(shell);
    ASSERT_TRUE(shell.titleWindow().isVisible());
    sendKey(&shell.titleWindow(), key, modifiers);
    shell.windows().sync();
    // "fights" means the fight screen is shown again, and "ends" means the stage has ended.
    // Ctrl+Return and Insert do neither.
    EXPECT_EQ(shell.game().stage().fight().visible(), fights) << key;
    EXPECT_EQ(shell.game().stage().ended(), ends) << key;
  }
}

TEST_F(WindowKeysInTheShell, TheTitleScreenSaysWhichKeysPressItsButtonsBesideThemAndOverNoneOfItsObjects) {
  QLabel* hint = shell().titleWindow().hint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->text().contains(QStringLiteral("Return")));
  EXPECT_TRUE(hint->text().contains(QStringLiteral("Escape")));
  // At each zoom, every hint line fits the label's width and two lines fit its height.
  for (int zoom : {1, 2, 3}) {
    shell().setZoom(zoom);
    const QRect area = hint->geometry();
    for (const QString& line : hint->text().split(QLatin1Char('\n'))) {
      EXPECT_LE(hint->fontMetrics().horizontalAdvance(line), area.width()) << line.toStdString() << " at " << zoom;
    }
    EXPECT_LE(hint->fontMetrics().lineSpacing() * 2, area.height()) << zoom;
    for (stage::Object* object : title().drawOrder()) {
      // Converts each title object's bounds to window pixels at this zoom, so the hint is checked
      // against what is actually drawn.
      const QRect box = PixelGrid(1.0, zoom).rect(object->bounds());
      EXPECT_FALSE(box.intersects(area)) << object->name() << " at " << zoom;
    }
    // Beside the buttons: level with Exit, left of it.
    const QRect exit = shell().titleWindow().button(kExitButton)->geometry();
    // Ends at or before Exit's left edge, and the vertical ranges overlap, so the hint sits level
    // with the button.
    EXPECT_LE(area.right(), exit.left());
    EXPECT_TRUE(area.top() < exit.bottom() && area.bottom() > exit.top());
  }
}

TEST_F(WindowKeysInTheShell, OnTheFightScreenReturnAndSpaceStayTheGamesAndEscapeIsNot) {
  std::vector<int> downs;
  fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&downs](int code, int) { downs.push_back(code); };
  QLineEdit* receiver = shell().fightWindow().keyReceiver();
  for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Left, Qt::Key_Escape}) sendKey(receiver, key);
  // The game hears Return (13), Space (32) and Left (37). Escape never reaches it and pauses
  // instead.
  EXPECT_EQ(downs, (std::vector<int>{13, 32, 37}));
  EXPECT_TRUE(shell().paused());
}

TEST_F(WindowKeysInTheShell, PauseReleasesHeldKeysHoldsTheClockHearsNoKeysAndResumesOnTheKeyOrAClick) {
  std::vector<std::pair<int, bool>> heard;
  auto& textBox = fight().get<stage::TextBox>("KeyEnterText");
  textBox.onKeyDown = [&heard](int code, int) { heard.push_back({code, true}); };
  textBox.onKeyUp = [&heard](int code, int) { heard.push_back({code, false}); };
  QLineEdit* receiver = shell().fightWindow().keyReceiver();
  sendKey(receiver, Qt::Key_Right);
  ASSERT_EQ(heard, (std::vector<std::pair<int, bool>>{{39, true}}));

  sendKey(receiver, Qt::Key_Pause);
  ASSERT_TRUE(shell().paused());
  EXPECT_EQ(shell().fightWindow().veil().text(), QStringLiteral("Paused"));
  EXPECT_TRUE(shell().fightWindow().veil().isVisible());
  // Pausing sends the game a release for the held Right, so no key stays down through the pause.
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{39, true}, {39, false}}));
  const stage::VirtualTime pausedAt = stage().clock().now();
  sendKey(receiver, Qt::Key_A);
  sendKey(receiver, Qt::Key_A, Qt::NoModifier, false);
  // Waits 300 ms. The clock must not move, and A's press and release must go unheard.
  processUntil([] { return false; }, 300);
  EXPECT_EQ(stage().clock().now(), pausedAt);
  EXPECT_EQ(heard.size(), 2u);
  // The key's release is the window's too: it does not resume.
  sendKey(receiver, Qt::Key_Pause, Qt::NoModifier, false);
  EXPECT_TRUE(shell().paused());

  sendKey(receiver, Qt::Key_Pause);
  EXPECT_FALSE(shell().paused());
  EXPECT_FALSE(shell().fightWindow().veil().isVisible());
  ASSERT_TRUE(processUntil([&] { return stage().clock().now() > pausedAt + stage::milliseconds(100); }));
  // No more than a frame was owed for the pause.
  EXPECT_LT(stage().clock().now() - pausedAt, stage::milliseconds(1000));

  sendKey(receiver, Qt::Key_Escape);
  ASSERT_TRUE(shell().paused());
  Veil& veil = shell().fightWindow().veil();
  // A left click on the veil resumes, just as the Pause key does.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), veil.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&veil, &click);
  EXPECT_FALSE(shell().paused());
}

TEST_F(WindowKeysInTheShell, TheTitleScreenDoesNotPause) {
  toTitle(shell());
  sendKey(&shell().titleWindow(), Qt::Key_Pause);
  EXPECT_FALSE(shell().paused());
  // The title screen refuses even a direct pause request.
  shell().setPaused(true);
  EXPECT_FALSE(shell().paused());
}

TEST_F(WindowKeysInTheShell, F1OpensTheMoveListWithEveryKeyAndSequenceAndClosesIt) {
  QLineEdit* receiver = shell().fightWindow().keyReceiver();
  std::vector<int> downs;
  fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&downs](int code, int) { downs.push_back(code); };
  sendKey(receiver, Qt::Key_F1);
  ASSERT_NE(shell().moveList(), nullptr);
  EXPECT_TRUE(shell().moveList()->isVisible());
  // F1 belongs to the window, so the text box records nothing.
  EXPECT_TRUE(downs.empty());  // the game never hears F1
  const auto* label = shell().moveList()->findChild<QLabel*>(QStringLiteral("MoveList"));
  ASSERT_NE(label, nullptr);
  const QString text = label->text();
  // Each sequence move's shown name, its roles and both players' keys must appear in the label,
  // escaped as the label's HTML has them.
  for (const control::ListedMove& move : control::sequenceMoves()) {
    for (const std::string& cell :
         {std::string(catalogue::rowOf(move.move).shownAs), control::rolesOf(move),
          control::keysOf(move, control::kPlayer1Keys), control::keysOf(move, control::kPlayer2Keys)}) {
      EXPECT_TRUE(text.contains(QString::fromStdString(cell).toHtmlEscaped())) << cell;
    }
  }
  EXPECT_EQ(text.count(QStringLiteral("full bar")), 4);
  for (const char* key : {"Page Down", "Insert", "<td>B</td>", "power up"})
    EXPECT_TRUE(text.contains(QLatin1String(key))) << key;
  sendKey(receiver, Qt::Key_F1, Qt::NoModifier, false);
  // Releases F1 and presses it again, which closes the list.
  sendKey(receiver, Qt::Key_F1);
  EXPECT_FALSE(shell().moveList()->isVisible());
}

TEST(ReplayTitle, SaysWhichRoundIsShownAndWhenTheReplayHasEnded) {
  Shell shell;
  // Round 1 is lost on time; round 2 is shown, and its recording ends mid-round.
  auto loaded = readReplay("frames 8400\nclick HumanHuman\nframes 3\nkey 39\nframes 4\n");
  ASSERT_TRUE(std::holds_alternative<ReplayScript>(loaded));
  shell.replay(std::get<ReplayScript>(std::move(loaded)));
  shell.start();
  EXPECT_EQ(shell.fightWindow().windowTitle(), QStringLiteral("Vantorra! - replay of round 2"));
  EXPECT_EQ(shell.titleWindow().windowTitle(), QStringLiteral("Vantorra - replay of round 2"));
  // Waits until the recording runs out and the title changes to say so.
  ASSERT_TRUE(processUntil([&] { return shell.fightWindow().windowTitle().endsWith(QStringLiteral("Replay ended")); }));
  EXPECT_EQ(shell.fightWindow().windowTitle(), QStringLiteral("Vantorra! - Replay ended"));
}

}  // namespace
}  // namespace vantorra::shell::testing
