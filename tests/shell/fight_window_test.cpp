/*
 * Checks how the fight screen is shown in a window: its size, flags and caption, the pixels
 * painted for bars, ground, fighters and clock, the CPU buttons, and the text box that receives
 * keys. Tests use the ShellTest fixture and read a snapshot of the window. They count pixels of
 * one colour, or dark ones, inside boxes. Others change one stage object, call sync to repaint and
 * compare snapshots to find where the change drew. Coordinates are window pixels at scale 1 except
 * in the last test, whose PixelGrid doubles them.
 */
#include <QLineEdit>
#include <QPushButton>

#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

// Exact colours the painter must produce; pixel counts compare against these.
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBrown = qRgb(0x80, 0x40, 0x00);

// Pixel boxes of the layout at scale 1: twips / 15.
constexpr Area kHealthBars[] = {{32, 24, 233, 33}, {320, 24, 233, 33}};
// Energy bars are nine pixels high, so their insides are a seven-pixel strip.
constexpr Area kEnergyBars[] = {{32, 64, 233, 9}, {320, 64, 233, 9}};

using FightWindow = ShellTest;

// The window is 592 × 439 and cannot be resized, since its minimum and maximum sizes match. It
// asks only for a title and a close button.
TEST_F(FightWindow, IsAFixedSizeWindowWithTheCaptionAndOnlyACloseBox) {
  ScreenWindow& window = shell().fightWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(shell().titleWindow().isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantorra!"));
  EXPECT_EQ(window.size(), QSize(592, 439));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Each bar's one-pixel rim must be black and its inside fully coloured; for a health bar, 233 × 33
// leaves 231 × 31 green pixels. Health bars are checked on their top, left and right rims and
// energy bars on their bottom rim. No red may show in a health bar at full health.
TEST_F(FightWindow, ShowsFullHealthAndEnergyBarsOverBlackFramesAndHidesTheRedBars) {
  const QImage shot = shell().fightWindow().snapshot();
  ASSERT_EQ(shot.size(), QSize(592, 439));
  for (const Area& bar : kHealthBars) {
    const Area inside{bar.x + 1, bar.y + 1, bar.w - 2, bar.h - 2};
    EXPECT_EQ(countPixels(shot, inside, kGreen), inside.w * inside.h) << bar.x;
    EXPECT_EQ(countPixels(shot, {bar.x, bar.y, bar.w, 1}, kBlack), bar.w) << bar.x;
    EXPECT_EQ(countPixels(shot, {bar.x, bar.y, 1, bar.h}, kBlack), bar.h) << bar.x;
    EXPECT_EQ(countPixels(shot, {bar.x + bar.w - 1, bar.y, 1, bar.h}, kBlack), bar.h) << bar.x;
    EXPECT_EQ(countPixels(shot, bar, kRed), 0) << "the trailing bar lies under the green one";
  }
  for (const Area& bar : kEnergyBars) {
    const Area inside{bar.x + 1, bar.y + 1, bar.w - 2, bar.h - 2};
    EXPECT_EQ(countPixels(shot, inside, kBlue), inside.w * inside.h) << bar.x;
    EXPECT_EQ(countPixels(shot, {bar.x, bar.y + bar.h - 1, bar.w, 1}, kBlack), bar.w) << bar.x;
  }
}

TEST_F(FightWindow, ABarShrinksTowardsItsLeftEndAndUncoversTheRedBar) {
  // 1500 twips at 15 per pixel is 100 pixels. The left end stays in place, so green remains from
  // the left, and the red bar shows to the right of the shortened one.
  fight().get<stage::Shape>("Player1HealthBar").setWidth(1500);  // 100 pixels
  // Changes to stage objects reach the snapshot only after sync.
  shell().fightWindow().sync();
  const QImage shot = shell().fightWindow().snapshot();
  EXPECT_EQ(countPixels(shot, {34, 30, 96, 20}, kGreen), 96 * 20);
  EXPECT_EQ(countPixels(shot, {134, 30, 128, 20}, kRed), 128 * 20);
}

// Rows 324 to 331 are the brown edge across the full width, with green below. The span from 250 to
// 400, which holds the white text box, is left out.
TEST_F(FightWindow, ShowsTheGroundWithItsBrownEdge) {
  const QImage shot = shell().fightWindow().snapshot();
  EXPECT_EQ(countPixels(shot, {0, 324, 592, 8}, kBrown), 592 * 8);
  EXPECT_EQ(countPixels(shot, {0, 334, 250, 105}, kGreen), 250 * 105);
  EXPECT_EQ(countPixels(shot, {400, 334, 192, 105}, kGreen), 192 * 105);
  // Nothing else between the bars and the fighters.
  EXPECT_EQ(countPixels(shot, {0, 120, 592, 130}, kWhite), 592 * 130);
}

// Hiding one fighter and repainting shows every pixel it drew. The box around the changed pixels
// must lie inside its 63 × 70 box, and the fighter must show there with more than 20 dark pixels.
// The fighter is shown again before the next one, so each comparison starts from the first
// snapshot.
TEST_F(FightWindow, DrawsEachFighterInItsOwnBox) {
  ScreenWindow& window = shell().fightWindow();
  const QImage shot = window.snapshot();
  const std::pair<const char*, QRect> fighters[] = {{"Player1", QRect(200, 256, 63, 70)},
                                                    {"Player2", QRect(333, 256, 63, 70)}};
  for (const auto& [name, box] : fighters) {
    auto& fighter = fight().get<stage::Image>(name);
    fighter.setVisible(false);
    window.sync();
    // An empty result means hiding the fighter changed nothing, which the next check reports as
    // drawing nothing.
    const auto changed = differenceBox(shot, window.snapshot());
    fighter.setVisible(true);
    window.sync();
    ASSERT_TRUE(changed.has_value()) << name << " draws nothing";
    EXPECT_TRUE(box.contains(*changed)) << name << " draws outside its box";
    EXPECT_GT(countDarkPixels(shot, {box.x(), box.y(), box.width(), box.height()}), 20) << name;
  }
}

// The clock's text puts dark pixels into a 41 × 41 box. With an empty caption none remain, so
// those pixels come from that label.
TEST_F(FightWindow, ShowsTheClockAt99) {
  const QImage shot = shell().fightWindow().snapshot();
  EXPECT_GT(countDarkPixels(shot, {272, 16, 41, 41}), 40);
  auto& clock = fight().get<stage::Label>("TimeLimitLabel");
  clock.setCaption("");
  shell().fightWindow().sync();
  EXPECT_EQ(countDarkPixels(shell().fightWindow().snapshot(), {272, 16, 41, 41}), 0);
}

// Each button must sit at its exact geometry, never take the focus, and be drawn over more than
// half of its box.
TEST_F(FightWindow, HasTwoCpuButtonsThatNeverTakeTheFocus) {
  const QImage shot = shell().fightWindow().snapshot();
  const std::pair<const char*, QRect> buttons[] = {{"Player1CPUButton", QRect(32, 80, 49, 33)},
                                                   {"Player2CPUButton", QRect(504, 80, 49, 33)}};
  for (const auto& [name, box] : buttons) {
    QPushButton* button = shell().fightWindow().button(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isVisible()) << name;
    EXPECT_EQ(button->geometry(), box) << name;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_GT(countPixels(shot, {box.x(), box.y(), box.width(), box.height()}, kWhite, false),
              box.width() * box.height() / 2)
        << name << " is not drawn";
  }
  // simplified() folds runs of white space, so a caption split over lines still compares equal.
  EXPECT_EQ(shell().fightWindow().button("Player1CPUButton")->text().simplified(), QStringLiteral("Player 1 CPU"));
}

// The click must run the game button's onClick once and leave the focus on the key-receiving text
// box.
TEST_F(FightWindow, ClickingACpuButtonReachesTheGameAndLeavesTheFocusInTheTextBox) {
  ScreenWindow& window = shell().fightWindow();
  // The window is made active first, because Qt grants keyboard focus only within the active
  // window.
  QApplication::setActiveWindow(&window);
  window.keyReceiver()->setFocus();
  int clicks = 0;
  fight().get<stage::CommandButton>("Player2CPUButton").onClick = [&clicks] { ++clicks; };
  window.button("Player2CPUButton")->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(window.keyReceiver()->hasFocus());
}

// The text box sits over the ground, has no frame, centres its text and starts empty.
TEST_F(FightWindow, HasAWhiteBorderlessTextBoxWithCentredText) {
  QLineEdit* box = shell().fightWindow().keyReceiver();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->geometry(), QRect(256, 336, 73, 57));
  EXPECT_FALSE(box->hasFrame());
  EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(box->text().isEmpty());
  // White over the green ground; a text cursor may show in it.
  const QImage shot = shell().fightWindow().snapshot();
  // Out of 73 × 57 = 4161 pixels, up to 60 may be taken by a text cursor.
  EXPECT_GE(countPixels(shot, {256, 336, 73, 57}, kWhite), 73 * 57 - 60);
}

// LeftFall3 is 70 wide and 63 high. Shown in the upright 63 × 70 box, it must be scaled to fit, so
// nothing changes outside that box.
TEST_F(FightWindow, ALyingPoseIsSqueezedIntoTheUprightBox) {
  ScreenWindow& window = shell().fightWindow();
  const QImage before = window.snapshot();
  fight().get<stage::Image>("Player1").showPictureOf(fight().get<stage::Image>("LeftFall3"));
  window.sync();
  const auto changed = differenceBox(before, window.snapshot());
  ASSERT_TRUE(changed.has_value());
  EXPECT_TRUE(QRect(200, 256, 63, 70).contains(*changed)) << "a 70 x 63 picture spills out of the 63 x 70 box";
}

// At density 2 every measure doubles. The window becomes 1184 × 878, and a health bar's inside
// moves from 33,25 to 66,50 and grows from 231 × 31 to 462 × 62. Its top rim becomes two rows 466
// wide at 64,48, the brown edge becomes 16 rows from 648, and the fighter box becomes 126 × 140 at
// 400,512.
TEST_F(FightWindow, PaintsAtTwiceTheDensityWithEveryEdgeInPlace) {
  ScreenPainter painter;
  const PixelGrid grid(2.0);
  // The image is sized by deviceSize, so the size check covers that calculation too.
  QImage image(ScreenPainter::deviceSize(fight(), grid), QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(1184, 878));
  QPainter p(&image);
  painter.paint(p, fight(), grid);
  // The painter is ended before the image is read, so all drawing has finished.
  p.end();
  EXPECT_EQ(countPixels(image, {66, 50, 462, 62}, kGreen), 462 * 62);
  EXPECT_EQ(countPixels(image, {64, 48, 466, 2}, kBlack), 466 * 2);
  EXPECT_EQ(countPixels(image, {0, 648, 1184, 16}, kBrown), 1184 * 16);
  EXPECT_GT(countDarkPixels(image, {400, 512, 126, 140}), 80);
}

}  // namespace
}  // namespace vantorra::shell::testing
