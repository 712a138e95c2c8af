#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "shell/options/zoom_setting.h"
#include "shell/view/picture_cache.h"
#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

using Zoom = ShellTest;

// Points of the fight screen at scale 1 (x, y): frame corners of the bars, a
// pixel inside each and just outside, the ground's brown edge and green
// ground, and the corners of both fighters' boxes and just beyond them.
constexpr QPoint kKnownPoints[] = {
    {32, 24},   {264, 24},  {32, 56},   {264, 56},  {33, 25},   {263, 55},  {31, 23}, {265, 57},  // Player 1 health
    {320, 24},  {552, 56},  {321, 25},  {553, 57},                                                // Player 2 health
    {32, 64},   {264, 72},  {33, 65},   {320, 64},  {552, 72},  {553, 73},                        // energy
    {0, 323},   {0, 324},   {591, 331}, {591, 332}, {0, 333},   {591, 438},                       // ground
    {200, 256}, {262, 256}, {200, 325}, {262, 325}, {199, 255}, {263, 326},                       // Player 1 box
    {333, 256}, {395, 256}, {333, 325}, {395, 325}, {332, 255}, {396, 326},                       // Player 2 box
};

// Every zoomed pixel of a known point's block has the colour the point has at scale 1.
TEST_F(Zoom, TheZoomedFightScreenIsTheUnzoomedOneDrawnLargerAtKnownPoints) {
  const QImage base = shell().fightWindow().snapshot();
  for (int zoom : {2, 3, 4}) {
    shell().setZoom(zoom);
    const QImage shot = shell().fightWindow().snapshot();
    ASSERT_EQ(shot.size(), base.size() * zoom) << zoom;
    for (const QPoint& p : kKnownPoints) {
      for (int dy = 0; dy < zoom; ++dy) {
        for (int dx = 0; dx < zoom; ++dx) {
          ASSERT_EQ(shot.pixel(p.x() * zoom + dx, p.y() * zoom + dy), base.pixel(p))
              << "zoom " << zoom << " at " << p.x() << "," << p.y();
        }
      }
    }
  }
}

// A fighter at 2 is the double-size drawing pixel for pixel; at 4 the same
// drawing doubled with hard edges; at 3 it fills its box with ink in proportion.
TEST_F(Zoom, FightersComeFromTheDoubleSizeArtwork) {
  const stage::Image& fighter = fight().get<stage::Image>("Player1");
  const QImage art(PictureCache::artworkPath(*fighter.picture(), true));
  ASSERT_FALSE(art.isNull()) << "no double-size artwork embedded";
  const QRect box(200, 256, 63, 70);
  constexpr int kGroundEdge = 323;
  ASSERT_EQ(art.size(), box.size() * 2);
  const int inkAt1 = countDarkPixels(shell().fightWindow().snapshot(), {box.x(), box.y(), box.width(), box.height()});
  ASSERT_GT(inkAt1, 20);
  for (int zoom : {2, 3, 4}) {
    shell().setZoom(zoom);
    const QImage shot = shell().fightWindow().snapshot();
    const QRect zoomed(box.topLeft() * zoom, box.size() * zoom);
    if (zoom % 2 == 0) {
      // Above the ground's edge, which covers the feet.
      const QRect aboveGround(0, 0, zoomed.width(), (kGroundEdge - box.y()) * zoom);
      const QImage expected = art.scaled(zoomed.size()).convertToFormat(QImage::Format_RGB32).copy(aboveGround);
      EXPECT_FALSE(differenceBox(shot.copy(zoomed).copy(aboveGround), expected).has_value()) << zoom;
    }
    const int ink = countDarkPixels(shot, {zoomed.x(), zoomed.y(), zoomed.width(), zoomed.height()});
    EXPECT_GT(ink, inkAt1 * zoom * zoom / 2) << zoom;
    EXPECT_LT(ink, inkAt1 * zoom * zoom * 2) << zoom;
  }
}

TEST_F(Zoom, WindowsButtonsTextBoxAndFontsGrowTogetherAndShrinkBack) {
  ScreenWindow& fightWindow = shell().fightWindow();
  ScreenWindow& titleWindow = shell().titleWindow();
  const QImage base = fightWindow.snapshot();
  const QRect button = fightWindow.button("Player1CPUButton")->geometry();
  const QRect fightButton = titleWindow.button("HumanHuman")->geometry();
  const QRect textBox = fightWindow.keyReceiver()->geometry();
  const int fontPixels = fightWindow.keyReceiver()->font().pixelSize();
  for (int zoom : {3, 2, 4}) {
    shell().setZoom(zoom);
    EXPECT_EQ(shell().zoom(), zoom);
    EXPECT_EQ(fightWindow.size(), QSize(592, 439) * zoom);
    EXPECT_EQ(titleWindow.size(), QSize(486, 367) * zoom);
    EXPECT_EQ(fightWindow.button("Player1CPUButton")->geometry(), QRect(button.topLeft() * zoom, button.size() * zoom));
    EXPECT_EQ(titleWindow.button("HumanHuman")->geometry(),
              QRect(fightButton.topLeft() * zoom, fightButton.size() * zoom));
    EXPECT_EQ(fightWindow.keyReceiver()->geometry(), QRect(textBox.topLeft() * zoom, textBox.size() * zoom));
    EXPECT_EQ(fightWindow.keyReceiver()->font().pixelSize(), fontPixels * zoom);
    EXPECT_EQ(fightWindow.button("Player1CPUButton")->font().pixelSize(), fontPixels * zoom);
    // The caption wraps as at scale 1.
    EXPECT_EQ(fightWindow.button("Player1CPUButton")->text(), QStringLiteral("Player 1\nCPU"));
  }
  shell().setZoom(1);
  EXPECT_FALSE(differenceBox(base, fightWindow.snapshot()).has_value()) << "scale 1 is not as before";
  shell().setZoom(0);
  EXPECT_EQ(shell().zoom(), 1) << "a zoom below 1 is 1";
  shell().setZoom(9);
  EXPECT_EQ(shell().zoom(), 4) << "a zoom above 4 is 4";
}

struct KeyStroke {
  int key;
  Qt::KeyboardModifiers modifiers;
};

struct ZoomKeysCase {
  const char* name;
  std::vector<KeyStroke> strokes;  // each pressed and released
  int zoom;
  std::vector<int> remembered;    // what onZoomChanged was told, in order
  std::vector<int> gameHeard;     // key codes the game got
  QSize room = {3840, 2160};      // the display's available area
  std::vector<int> refused = {};  // what onZoomRefused was told, in order
};

TEST_F(Zoom, CtrlPlusMinusAndZeroChangeTheZoomAndTheGameNeverHearsThem) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const Qt::KeyboardModifiers ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
  const ZoomKeysCase cases[] = {
      {"ctrl+plus", {{Qt::Key_Plus, ctrlShift}}, 2, {2}, {}},
      {"ctrl+equals", {{Qt::Key_Equal, ctrl}}, 2, {2}, {}},
      {"keypad plus", {{Qt::Key_Plus, ctrlKeypad}}, 2, {2}, {}},
      {"up to 4 and no further",
       {{Qt::Key_Plus, ctrl}, {Qt::Key_Plus, ctrl}, {Qt::Key_Plus, ctrl}, {Qt::Key_Plus, ctrl}},
       4,
       {2, 3, 4},
       {}},
      {"in and out", {{Qt::Key_Equal, ctrl}, {Qt::Key_Equal, ctrl}, {Qt::Key_Minus, ctrl}}, 2, {2, 3, 2}, {}},
      {"not below 1", {{Qt::Key_Minus, ctrl}}, 1, {}, {}},
      {"ctrl+0 back to 1", {{Qt::Key_Equal, ctrl}, {Qt::Key_Equal, ctrl}, {Qt::Key_0, ctrl}}, 1, {2, 3, 1}, {}},
      {"0 alone is a game key", {{Qt::Key_0, Qt::NoModifier}}, 1, {}, {48}},
      {"alt+ctrl+0 is not a zoom key", {{Qt::Key_0, ctrl | Qt::AltModifier}}, 1, {}, {48}},
      {"ctrl+letter is a game key", {{Qt::Key_A, ctrl}}, 1, {}, {65}},
      // 1776 x 1317 at zoom 3 and a title bar do not fit 1920 x 1080: Ctrl+Plus stops at 2 and says so.
      {"no further than fits",
       {{Qt::Key_Plus, ctrl}, {Qt::Key_Plus, ctrl}, {Qt::Key_Plus, ctrl}},
       2,
       {2},
       {},
       {1920, 1080},
       {3, 3}},
      {"nothing fits but 1", {{Qt::Key_Plus, ctrl}, {Qt::Key_0, ctrl}}, 1, {}, {}, {1280, 800}, {2}},
      {"only a title bar's height too small", {{Qt::Key_Plus, ctrl}}, 1, {}, {}, {1184, 878}, {2}},
  };
  for (const ZoomKeysCase& c : cases) {
    shell().setZoom(1);
    std::vector<int> remembered, refused, downs, ups;
    shell().onZoomChanged = [&remembered](int zoom) { remembered.push_back(zoom); };
    shell().onZoomRefused = [&refused](int zoom) { refused.push_back(zoom); };
    shell().windows().room = [&c] { return c.room; };
    auto& textBox = fight().get<stage::TextBox>("KeyEnterText");
    textBox.onKeyDown = [&downs](int code, int) { downs.push_back(code); };
    textBox.onKeyUp = [&ups](int code, int) { ups.push_back(code); };
    QLineEdit* receiver = shell().fightWindow().keyReceiver();
    for (const KeyStroke& stroke : c.strokes) {
      QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers);
      QApplication::sendEvent(receiver, &press);
      // Ctrl is often let go first: the release comes without it.
      QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers & ~Qt::ControlModifier);
      QApplication::sendEvent(receiver, &release);
    }
    // Releases the game does hear come a moment later (they may be halves of auto-repeats).
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120) QApplication::processEvents(QEventLoop::AllEvents, 5);
    receiver->clear();
    EXPECT_EQ(shell().zoom(), c.zoom) << c.name;
    EXPECT_EQ(shell().fightWindow().size(), QSize(592, 439) * c.zoom) << c.name;
    EXPECT_EQ(remembered, c.remembered) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
    EXPECT_EQ(downs, c.gameHeard) << c.name;
    EXPECT_EQ(ups, c.gameHeard) << c.name;
  }
}

// However long the windows take to resize, the round goes on from where it
// was: afterwards the clock steps no faster than real time.
TEST_F(Zoom, TheClockDoesNotJumpWhenTheWindowsResize) {
  QElapsedTimer real;
  real.start();
  const stage::VirtualTime before = stage().clock().now();
  QThread::msleep(400);  // a slow resize: more than enough steps to race through
  shell().setZoom(2);
  while (real.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const std::int64_t afterResizeNs = real.nsecsElapsed() - 400'000'000;
  const std::int64_t stepsDue = afterResizeNs * 60 / 1'000'000'000 + 1;
  EXPECT_LE((stage().clock().now() - before) / stage::kUnitsPerFrame, stepsDue);
}

TEST(ZoomSetting, RemembersAZoomAndIgnoresOneTheGameDoesNotOffer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings settings(dir.filePath("vantorra.conf"), QSettings::IniFormat);
  EXPECT_EQ(rememberedZoom(settings), 1) << "nothing kept yet";
  rememberZoom(settings, 3);
  settings.sync();
  EXPECT_EQ(rememberedZoom(QSettings(dir.filePath("vantorra.conf"), QSettings::IniFormat)), 3);
  for (const char* kept : {"0", "5", "-2", "big", "2.5", ""}) {
    settings.setValue("window/scale", QString::fromLatin1(kept));
    EXPECT_EQ(rememberedZoom(settings), 1) << kept;
  }
}

TEST(ZoomSetting, AZoomTooLargeForTheDisplayComesDownToOneThatFits) {
  const QSize window(592, 439);
  const struct {
    int wanted;
    QSize room;
    int zoom;
    QMargins frame = {};
  } cases[] = {
      {3, {1920, 1400}, 3},
      {3, {1920, 1040}, 2},
      {4, {2560, 1400}, 3},
      {4, {3840, 2100}, 4},
      {2, {1280, 800}, 1},
      {2, {1184, 878}, 2},
      {2, {1183, 878}, 1},
      {3, {400, 300}, 1},
      // The frame counts: its title bar and borders take room too.
      {4, {1920, 1080}, 2, {4, 32, 4, 4}},
      {2, {1192, 914}, 2, {4, 32, 4, 4}},
      {2, {1192, 913}, 1, {4, 32, 4, 4}},
      {2, {1191, 914}, 1, {4, 32, 4, 4}},
      {3, {1776, 1330}, 2, {0, 14, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoomThatFits(c.wanted, window, c.room, c.frame), c.zoom)
        << c.wanted << " in " << c.room.width() << "x" << c.room.height() << " with a frame " << c.frame.top();
  }
}

}  // namespace
}  // namespace vantorra::shell::testing
