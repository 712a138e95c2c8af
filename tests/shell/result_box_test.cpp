/*
 * Tests the box that shows a round's result over the fight window. It checks the box's looks, zoom
 * and position; the clock holding still while it is open; the ways to close it; and what happens
 * to keys and clicks meanwhile. announceSoon hooks the fight's DeathTimer so its next tick
 * announces a chosen text. The helper then waits for the box, so each test starts with the box
 * open. A last test uses a real knock-out to check that the round's recording is saved before the
 * box appears and that closing the box resets the round.
 */
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

bool processUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class ResultBoxTest : public ShellTest {
 protected:
  // Null whenever no box is open.
  ResultBox* box() { return shell().windows().resultBox(); }

  // At its next tick the judge announces the text on the fight screen and in
  // the box, as at a result, but nothing resets: the fight screen stays.
  void announceSoon(const std::string& text) {
    auto& judge = fight().get<stage::Timer>("DeathTimer");
    // With no acknowledge handler, closing the box does not reset the round, so one fight screen
    // can be announced on again.
    stage().onAcknowledge = nullptr;
    judge.onTick = [this, &judge, text] {
      // Disabled so the announcement happens once; the loop in
      // OkReturnAndSpaceCloseItAndTheGameGoesOn turns it back on before its next announcement.
      judge.setEnabled(false);
      fight().get<stage::Label>("WinLabel").setCaption(text);
      stage().announce(text);
    };
    // The ASSERT only leaves this helper; callers then use box() on the assumption that it is set.
    ASSERT_TRUE(processUntil([this] { return box() != nullptr; }));
  }
};

TEST_F(ResultBoxTest, IsTitledVantorraWithTheTextAndOneOkButtonAndBlocksNothing) {
  announceSoon("Player 1 Wins!");
  EXPECT_EQ(box()->windowTitle(), QStringLiteral("Vantorra"));
  EXPECT_EQ(box()->text(), QStringLiteral("Player 1 Wins!"));
  EXPECT_EQ(box()->buttons().size(), 1);
  EXPECT_FALSE(box()->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(box()->isVisible());
  // Below the result label and above the fighters.
  const QRect window = shell().fightWindow().geometry();
  EXPECT_LE(std::abs(box()->geometry().center().x() - window.center().x()), 1);
  // The box's top sits two fifths of the way down the window, for example 160 pixels below the top
  // of a 400-high window.
  EXPECT_EQ(box()->y(), window.top() + window.height() * 2 / 5);
}

// The box grows with the windows' zoom: its text's font and its button, so it stays in proportion to them.
TEST(ResultBoxZoom, TheTextAndButtonGrowWithTheZoom) {
  const ResultBox plain("Player 1 Wins!", nullptr, 1);
  const QSize plainButton = plain.buttons().front()->sizeHint();
  for (int zoom : {2, 3, 4}) {
    const ResultBox zoomed("Player 1 Wins!", nullptr, zoom);
    EXPECT_DOUBLE_EQ(zoomed.font().pointSizeF(), plain.font().pointSizeF() * zoom) << zoom;
    const QSize button = zoomed.buttons().front()->sizeHint();
    // Only two thirds of the zoom is required. For a plain button 30 high at zoom 3, at least 60
    // is needed.
    EXPECT_GE(button.height(), plainButton.height() * zoom * 2 / 3) << zoom;  // its padding grows less
    EXPECT_GE(zoomed.sizeHint().height(), plain.sizeHint().height() * zoom * 3 / 4) << zoom;
  }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets every event, paints included, still reach the widget.
    return false;
  }
};

TEST_F(ResultBoxTest, WhileItIsOpenTheClockStandsStillAndTheWindowGoesOnPainting) {
  announceSoon("Player 1 Wins!");
  const stage::VirtualTime openedAt = stage().clock().now();
  // Dark pixels in that rectangle show that the result label was drawn.
  EXPECT_GT(countDarkPixels(shell().fightWindow().snapshot(), {216, 72, 161, 81}), 50) << "the result label";
  // A change behind the box is painted without a step of the clock.
  PaintCounter counter;
  shell().fightWindow().installEventFilter(&counter);
  fight().get<stage::Label>("TimeLimitLabel").setCaption("42");
  EXPECT_TRUE(processUntil([&] { return counter.paints > 0; }));
  processUntil([] { return false; }, 300);
  EXPECT_EQ(stage().clock().now(), openedAt);
  EXPECT_TRUE(stage().messageWaiting());
  box()->button(QMessageBox::Ok)->click();
  EXPECT_EQ(box(), nullptr);
  EXPECT_FALSE(stage().messageWaiting());
  // Once the box is closed the clock must move past the next frame.
  ASSERT_TRUE(processUntil([&] { return stage().clock().now() > openedAt + stage::kUnitsPerFrame; }));
}

TEST_F(ResultBoxTest, OkReturnAndSpaceCloseItAndTheGameGoesOn) {
  const std::map<std::string, std::function<void(ResultBox&)>> ways{
      {"OK", [](ResultBox& b) { b.button(QMessageBox::Ok)->click(); }},
      {"Return",
       [](ResultBox& b) {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QApplication::sendEvent(&b, &press);
       }},
      {"Space",
       [](ResultBox& b) {
         QAbstractButton* ok = b.button(QMessageBox::Ok);
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         QApplication::sendEvent(ok, &press);
         QApplication::sendEvent(ok, &release);
       }},
  };
  for (const auto& [name, close] : ways) {
    announceSoon("Draw");
    ASSERT_TRUE(stage().messageWaiting()) << name;
    close(*box());
    EXPECT_FALSE(stage().messageWaiting()) << name;
    EXPECT_EQ(box(), nullptr) << name;
    fight().get<stage::Timer>("DeathTimer").setEnabled(true);
  }
}

TEST_F(ResultBoxTest, KeysMeanwhileComeAfterItInOrderAndClicksDoNothing) {
  std::vector<std::pair<bool, int>> heard;
  auto& textBox = fight().get<stage::TextBox>("KeyEnterText");
  textBox.onKeyDown = [&heard](int code, int) { heard.emplace_back(true, code); };
  textBox.onKeyUp = [&heard](int code, int) { heard.emplace_back(false, code); };
  auto& cpu = fight().get<stage::CommandButton>("Player1CPUButton");
  int clicks = 0;
  cpu.onClick = [&clicks] { ++clicks; };
  announceSoon("Player 2 Wins!");

  QLineEdit* receiver = shell().fightWindow().keyReceiver();
  // Right and A go down, then Right goes up, all while the box is open.
  for (auto [type, key] : {std::pair{QEvent::KeyPress, Qt::Key_Right}, std::pair{QEvent::KeyPress, Qt::Key_A},
                           std::pair{QEvent::KeyRelease, Qt::Key_Right}}) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
  }
  // The box takes the keyboard: every key still down goes up (after the box).
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(receiver, &focusOut);
  shell().fightWindow().button("Player1CPUButton")->click();
  processUntil([] { return false; }, 200);
  // Nothing reaches the fight while the box is open.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(clicks, 0);

  box()->button(QMessageBox::Ok)->click();
  // After OK the held keys arrive in order: Right and A down, Right up, then A up, released by the
  // focus loss. The click made meanwhile is dropped, not delayed.
  EXPECT_EQ(heard, (std::vector<std::pair<bool, int>>{{true, 39}, {true, 65}, {false, 39}, {false, 65}}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ResultBoxTest, ClosingTheWindowWhileItIsOpenEndsTheProgram) {
  announceSoon("Player 1 Wins!");
  shell().fightWindow().close();
  EXPECT_TRUE(stage().ended());
  EXPECT_EQ(box(), nullptr);
  EXPECT_FALSE(shell().fightWindow().isVisible());
}

// The sum of the recording's frames: where it ends.
std::int64_t framesIn(const QString& script) {
  std::int64_t frames = 0;
  // Multiline mode lets ^ and $ match each line. Only "frames N" lines add to the sum, so keys and
  // clicks take no time.
  const QRegularExpression line(QStringLiteral("^frames (\\d+)$"), QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(script); it.hasNext();) frames += it.next().captured(1).toLongLong();
  return frames;
}

TEST(ResultInTheWindow, TheRoundsRecordingIsSavedBeforeTheBoxOpens) {
  QTemporaryDir dir;
  Shell shell;
  const QString folder = dir.filePath(QStringLiteral("replays"));
  shell.recordInto(folder);
  shell.start();
  stage::Stage& stage = shell.game().stage();
  shell.game().fight().state.Player2healthInt = 0;  // the judge decides at its next tick
  ASSERT_TRUE(processUntil([&] { return shell.windows().resultBox() != nullptr; }));
  const QStringList saved = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  QFile file(QDir(folder).filePath(saved.front()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Up to the end of the step that decided the round.
  EXPECT_EQ(framesIn(QString::fromUtf8(file.readAll())), stage.clock().heldStepEnd() / stage::kUnitsPerFrame);
  EXPECT_EQ(shell.windows().resultBox()->text(), QStringLiteral("Player 1 WINS!"));

  // Closing the box resets the round: the title screen shows.
  shell.windows().resultBox()->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(stage.title().visible());
  EXPECT_FALSE(stage.fight().visible());
  // Closing the box does not save a second recording.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace vantorra::shell::testing
