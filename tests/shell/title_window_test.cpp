/*
 * Checks the title window once the game shows the title screen: that it opens and hides with the
 * screen, its size and title, its yellow background, title, credits and buttons, which of the five
 * explosions show, and how an instruction label paints. The fixture shows the title screen and
 * syncs the window before each test.
 */
#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);

class TitleWindow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    stage().show(title());
    shell().titleWindow().sync();
  }
};

TEST_F(TitleWindow, OpensWhenTheGameShowsTheTitleScreen) {
  ScreenWindow& window = shell().titleWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantorra"));
  EXPECT_EQ(window.size(), QSize(486, 367));
  stage().hide(title());
  window.sync();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TitleWindow, HasAYellowBackgroundTitleCreditsAndThreeButtons) {
  const QImage shot = shell().titleWindow().snapshot();
  ASSERT_EQ(shot.size(), QSize(486, 367));
  // The top-left 100 by 20 corner must be wholly yellow.
  EXPECT_EQ(countPixels(shot, {0, 0, 100, 20}, kYellow), 100 * 20);
  EXPECT_GT(countDarkPixels(shot, {104, 8, 289, 73}), 100) << "the title";
  EXPECT_GT(countDarkPixels(shot, {184, 176, 297, 153}), 100) << "the credits";
  for (const char* name : {"HumanHuman", "HelpButton", "End"}) {
    const QPushButton* button = shell().titleWindow().button(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isVisible()) << name;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
  }
  EXPECT_EQ(shell().titleWindow().button("HumanHuman")->text(), QStringLiteral("FIGHT"));
  EXPECT_EQ(shell().titleWindow().button("HumanHuman")->geometry(), QRect(160, 280, 89, 49));
}

// Only Boom4 and Boom2 of the five explosions show: hiding either changes
// exactly its own box, and showing any of the others changes the picture.
TEST_F(TitleWindow, ShowsOnlyBoom4AndBoom2OfTheFiveExplosions) {
  ScreenWindow& window = shell().titleWindow();
  const QImage shot = window.snapshot();
  const std::pair<const char*, bool> booms[] = {
      {"Boom1", false}, {"Boom2", true}, {"Boom3", false}, {"Boom4", true}, {"Boom5", false}};
  for (const auto& [name, shown] : booms) {
    auto& boom = title().get<stage::Image>(name);
    EXPECT_EQ(boom.visible(), shown) << name;
    // Each explosion is flipped, the window synced and snapshotted, then restored, so every pass
    // compares with the first shot.
    boom.setVisible(!shown);
    window.sync();
    const auto changed = differenceBox(shot, window.snapshot());
    boom.setVisible(shown);
    window.sync();
    ASSERT_TRUE(changed.has_value()) << name;
    // Twips become pixels at 15 per pixel; 84 by 88 is the explosion picture's size in pixels, and
    // the box is clipped to the 486 by 367 window.
    const QRect box = QRect(boom.left() / 15, boom.top() / 15, 84, 88) & QRect(0, 0, 486, 367);
    EXPECT_TRUE(box.contains(*changed)) << name;
  }
  // Once all are restored, the window matches the first shot again.
  EXPECT_FALSE(differenceBox(shot, window.snapshot()).has_value());
}

TEST_F(TitleWindow, InstructionLabelsShowOpaqueWithABorderWhenShown) {
  ScreenWindow& window = shell().titleWindow();
  auto& commands = title().get<stage::Label>("Commands1");
  EXPECT_FALSE(commands.visible());
  commands.setVisible(true);
  window.sync();
  const QImage shot = window.snapshot();
  const Area box{16, 48, 145, 265};
  // The label's top row must be wholly black: its border.
  EXPECT_EQ(countPixels(shot, {box.x, box.y, box.w, 1}, qRgb(0, 0, 0)), box.w);
  EXPECT_EQ(countPixels(shot, box, kYellow), 0) << "an opaque label covers the background";
  // Dark pixels are counted inside the one-pixel border, so the border is not taken for text.
  EXPECT_GT(countDarkPixels(shot, {box.x + 1, box.y + 1, box.w - 2, box.h - 2}), 200) << "the text";
}

}  // namespace
}  // namespace vantorra::shell::testing
