#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace vantorra::shell::testing {
namespace {

ObjectLook shown(QRect reach, std::string caption = {}) { return {true, reach, nullptr, std::move(caption)}; }

TEST(ChangedArea, IsWhereEachObjectThatLooksDifferentWasAndIsNow) {
  const stage::Picture boom{"Boom", 84, 88}, other{"Other", 84, 88};
  const QRect a(10, 10, 20, 20), b(100, 50, 30, 10), c(5, 200, 8, 8);
  struct Case {
    const char* what;
    std::vector<ObjectLook> before, after;
    QRegion expected;
  };
  const Case cases[] = {
      {"nothing changed", {shown(a), shown(b, "99")}, {shown(a), shown(b, "99")}, {}},
      {"one hidden", {shown(a), shown(b)}, {shown(a), ObjectLook{}}, QRegion(b)},
      {"one shown", {ObjectLook{}, shown(b)}, {shown(a), shown(b)}, QRegion(a)},
      {"one moved", {shown(a), shown(b)}, {shown(a), shown(c)}, QRegion(b) + c},
      {"a caption changed", {shown(a, "99"), shown(b)}, {shown(a, "98"), shown(b)}, QRegion(a)},
      {"another picture", {{true, a, &boom, {}}, shown(b)}, {{true, a, &other, {}}, shown(b)}, QRegion(a)},
      {"two flickered", {shown(a), ObjectLook{}, shown(c)}, {ObjectLook{}, shown(b), shown(c)}, QRegion(a) + b},
      {"a hidden one stays hidden whatever its caption", {ObjectLook{}}, {ObjectLook{false, {}, nullptr, "x"}}, {}},
  };
  for (const Case& test : cases) EXPECT_EQ(changedArea(test.before, test.after), test.expected) << test.what;
}

TEST(ChangedArea, CoversDevicePixelsWithWholeLogicalOnes) {
  EXPECT_EQ(logicalCover(QRect(10, 20, 30, 40), 1.0), QRect(10, 20, 30, 40));
  EXPECT_EQ(logicalCover(QRect(10, 20, 30, 40), 2.0), QRect(5, 10, 15, 20));
  // At 1.5 a device pixel may fall on two logical ones: both are covered.
  EXPECT_EQ(logicalCover(QRect(1, 1, 2, 2), 1.5), QRect(0, 0, 2, 2));
  EXPECT_EQ(deviceCover(QRect(1, 1, 1, 1), 1.5), QRect(1, 1, 2, 2));
  EXPECT_EQ(deviceCover(QRect(5, 10, 15, 20), 2.0), QRect(10, 20, 30, 40));
  EXPECT_TRUE(logicalCover(QRect(), 1.5).isEmpty());
}

// A screen's picture repainted only where its looks changed equals the
// picture painted whole, as a window's backing store keeps the rest.
class PartialRepaint : public ShellTest {
 protected:
  std::vector<ObjectLook> looks(const stage::Screen& screen) {
    std::vector<ObjectLook> all;
    for (const stage::Object* object : screen.drawOrder()) all.push_back(painter_.look(*object, grid_));
    return all;
  }
  QImage whole(const stage::Screen& screen) {
    QImage image(ScreenPainter::deviceSize(screen, grid_), QImage::Format_RGB32);
    QPainter p(&image);
    painter_.paint(p, screen, grid_);
    return image;
  }
  // Paints the screen's change as the window does and compares it with a whole new picture.
  void check(const char* what, stage::Screen& screen, const std::function<void()>& change) {
    QImage kept = whole(screen);
    const std::vector<ObjectLook> before = looks(screen);
    change();
    const QRegion area = changedArea(before, looks(screen));
    EXPECT_FALSE(area.isEmpty()) << what;
    {
      QPainter p(&kept);
      p.setClipRegion(area);
      painter_.paint(p, screen, grid_, area);
    }
    const QImage fresh = whole(screen);
    const QRect differs = differenceBox(kept, fresh).value_or(QRect());
    EXPECT_TRUE(differs.isEmpty()) << what << " at zoom " << grid_.zoom() << ": differs in " << differs.x() << ","
                                   << differs.y() << " " << differs.width() << "x" << differs.height();
    // And it was a part: the rest of the screen stays as it was.
    int painted = 0;
    for (const QRect& r : area) painted += r.width() * r.height();
    EXPECT_LT(painted, kept.width() * kept.height() / 4) << what;
  }

  ScreenPainter painter_;
  PixelGrid grid_;
};

TEST_F(PartialRepaint, OfEveryChangeAScreenMakesEqualsThePicturePaintedWhole) {
  auto image = [this](stage::Screen& screen, const char* name) -> stage::Image& {
    return screen.get<stage::Image>(name);
  };
  auto label = [](stage::Screen& screen, const char* name) -> stage::Label& { return screen.get<stage::Label>(name); };
  for (int zoom : {1, 2}) {
    grid_ = PixelGrid(1.0, zoom);
    // As a window does, the first picture at a scale is painted aside.
    whole(title());
    whole(fight());
    // The explosions flicker over the title and the credits.
    check("Boom2 and Boom1 flicker", title(), [&] {
      for (const char* name : {"Boom1", "Boom2"}) image(title(), name).setVisible(!image(title(), name).visible());
    });
    check("Boom3, Boom4 and Boom5 flicker", title(), [&] {
      for (const char* name : {"Boom3", "Boom4", "Boom5"})
        image(title(), name).setVisible(!image(title(), name).visible());
    });
    check("the instructions show", title(), [&] { label(title(), "Commands1").setVisible(true); });
    check("the instructions hide", title(), [&] { label(title(), "Commands1").setVisible(false); });
    // The clock counts down; a third digit reaches past its box.
    check("the clock shows 98", fight(), [&] { label(fight(), "TimeLimitLabel").setCaption("98"); });
    check("the clock shows 100", fight(), [&] { label(fight(), "TimeLimitLabel").setCaption("100"); });
    check("a winner is named", fight(),
          [&] { label(fight(), "WinLabel").setCaption(zoom == 1 ? "Player 1 Wins!" : "Player 2 Wins!"); });
    check("a fighter falls", fight(),
          [&] { image(fight(), "Player1").showPictureOf(image(fight(), zoom == 1 ? "LeftFall3" : "LeftFall2")); });
    check("a fighter walks", fight(),
          [&] { image(fight(), "Player2").setLeft(image(fight(), "Player2").left() - 90); });
    check("a health bar shrinks", fight(),
          [&] { fight().get<stage::Shape>("Player1HealthBar").setWidth(3500 - 1000 * zoom); });
  }
}

// Letters over 64 pixels high (the title at zoom 2) are shaded a little
// differently the first time they are painted at a size; a window's first
// picture is as every later one, so a part painted again meets the rest.
TEST_F(PartialRepaint, AWindowsFirstPictureAtAZoomIsAsEveryLaterOne) {
  ScreenWindow& window = shell().titleWindow();
  stage().show(title());
  window.setZoom(2);
  window.sync();
  const QImage first = window.snapshot();
  const QImage second = window.snapshot();
  const QRect differs = differenceBox(first, second).value_or(QRect());
  EXPECT_TRUE(differs.isEmpty()) << differs.x() << "," << differs.y() << " " << differs.width() << "x"
                                 << differs.height();
}

}  // namespace
}  // namespace vantorra::shell::testing
