#include "stage/layouts/layouts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::Image;
using stage::Kind;
using stage::Object;
using stage::Screen;

class Layouts : public ::testing::Test, public StageRig {
 protected:
  Screen& fight = stage.fight();
  Screen& title = stage.title();

  static int count(const Screen& screen, Kind kind) {
    int n = 0;
    for (const Object* object : screen.drawOrder()) n += object->kind() == kind;
    return n;
  }
};

TEST_F(Layouts, TheFightScreenHas214ObjectsOf124PicturesAnd73Timers) {
  EXPECT_EQ(fight.drawOrder().size() + fight.timers().size(), 214u);
  EXPECT_EQ(fight.timers().size(), 73u);
  EXPECT_EQ(count(fight, Kind::Image), 124);
  EXPECT_EQ(count(fight, Kind::Image) + count(title, Kind::Image), 129);
  EXPECT_EQ(title.timers().size(), 2u);
  EXPECT_EQ(title.drawOrder().size(), 12u);
}

TEST_F(Layouts, EveryNameIsUniqueAcrossBothScreens) {
  std::set<std::string> names;
  for (const Screen* screen : {&fight, &title}) {
    for (const Object* object : screen->drawOrder()) EXPECT_TRUE(names.insert(object->name()).second) << object->name();
    for (const Object* object : screen->timers()) EXPECT_TRUE(names.insert(object->name()).second) << object->name();
  }
  for (const std::string& name : names) {
    const Object* found = fight.find(name) ? fight.find(name) : title.find(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->name(), name);
  }
}

TEST_F(Layouts, TheScreensCaptionsColoursAndSizes) {
  EXPECT_EQ(fight.name(), "FightScreen");
  EXPECT_EQ(fight.caption(), "Vantorra!");
  EXPECT_EQ(fight.backColor(), 0x00FFFFFFu);
  EXPECT_EQ(fight.width(), 8880);
  EXPECT_EQ(fight.height(), 6585);
  EXPECT_EQ(title.name(), "Title");
  EXPECT_EQ(title.caption(), "Vantorra");
  EXPECT_EQ(title.backColor(), 0x0000FFFFu);
  EXPECT_EQ(title.width(), 7290);
  EXPECT_EQ(title.height(), 5505);
}

// Every timer of both screens with its interval and whether it runs from
// load, pairs one per side with Player 1's first. Table order also orders the
// ticks that fall due at the same instant.
TEST_F(Layouts, EveryTimerInTableOrderWithItsIntervalAndLoadFlag) {
  struct Row {
    const char* player1;
    const char* player2;  // null for a shared timer
    int intervalMs;
    bool atLoad;
  };
  const std::vector<Row> fightRows{
      {"LeftPunchTimer", "RightPunchTimer", 51, false},
      {"LeftKickTimer", "RightKickTimer", 400, false},
      {"LeftCutTimer", "RightCutTimer", 266, false},
      {"LeftWeakKickTimer", "RightWeakKickTimer", 200, false},
      {"LeftLowCutTimer", "RightLowCutTimer", 133, false},
      {"LeftLowKickTimer", "RightLowKickTimer", 215, false},
      {"LeftHurtTimer", "RightHurtTimer", 100, false},
      {"LeftFallTimer", "RightFallTimer", 200, false},
      {"LeftBlockTimer", "RightBlockTimer", 1000, false},
      {"LeftPowerTimer", "RightPowerTimer", 100, false},
      {"LeftGrabTimer", "RightGrabTimer", 225, false},
      {"LeftThrowTimer", "RightThrowTimer", 250, false},
      {"LeftKickThrowTimer", "RightKickThrowTimer", 252, false},
      {"LeftFloatForwardTimer", "RightFloatForwardTimer", 25, false},
      {"LeftFloatBackwardTimer", "RightFloatBackwardTimer", 25, false},
      {"LeftFlipTimer", "RightFlipTimer", 200, false},
      {"LeftSpinKickTimer", "RightSpinKickTimer", 100, false},
      {"LeftMultiKickTimer", "RightMultiKickTimer", 100, false},
      {"LeftFireBallTimer", "RightFireBallTimer", 1000, false},
      {"LeftProjectileTimer", "RightProjectileTimer", 2, false},
      {"LeftBallTimer", "RightBallTimer", 50, false},
      {"LeftShockTimer", "RightShockTimer", 50, false},
      {"LeftSuperSlashTimer", "RightSuperSlashTimer", 300, false},
      {"LeftSuperSpinTimer", "RightSuperSpinTimer", 1, false},
      {"LeftSuperComboTimer", "RightSuperComboTimer", 1, false},
      {"LeftTornadoTimer", "RightTornadoTimer", 100, true},
      {"CPU1Timer", "CPU2Timer", 200, false},
      {"Player1KeyTimer1", "Player2KeyTimer1", 300, false},
      {"Player1KeyTimer2", "Player2KeyTimer2", 300, false},
      {"Player1KeyDown1", "Player2KeyDown1", 400, false},
      {"Player1KeyDown2", "Player2KeyDown2", 400, false},
      {"Player1KeyDown3", "Player2KeyDown3", 400, false},
      {"Player1ThrowKey1", "Player2ThrowKey1", 100, false},
      {"HealthUpdateTimer", nullptr, 1, true},
      {"FatalityUpdateTimer", nullptr, 1, true},
      {"TimeLimitTimer", nullptr, 1400, true},
      {"RefreshForm", nullptr, 1000, true},
      {"DeathTimer", nullptr, 100, true},
      {"BallSmashTimer", nullptr, 100, true},
      {"InvisibleBoom", nullptr, 500, false},
  };
  const std::vector<Row> titleRows{{"BoomTimer1", nullptr, 75, true}, {"BoomTimer2", nullptr, 100, true}};

  for (auto [screen, rows] : {std::pair{&fight, &fightRows}, std::pair{&title, &titleRows}}) {
    std::vector<std::string> expectedOrder;
    for (const Row& row : *rows) {
      for (const char* name : {row.player1, row.player2}) {
        if (name == nullptr) continue;
        expectedOrder.emplace_back(name);
        const auto* timer = stage::as<const stage::Timer>(screen->find(name));
        ASSERT_NE(timer, nullptr) << name << " is missing";
        EXPECT_EQ(timer->interval(), row.intervalMs) << name;
        EXPECT_EQ(timer->enabled(), row.atLoad) << name;
      }
    }
    std::vector<std::string> order;
    for (const stage::Timer* timer : screen->timers()) order.push_back(timer->name());
    EXPECT_EQ(order, expectedOrder);
  }
  // The fight screen's table comes before the title screen's.
  EXPECT_LT(fight.timers().back()->order(), title.timers().front()->order());
  for (const Screen* screen : {&fight, &title}) {
    for (std::size_t i = 1; i < screen->timers().size(); ++i) {
      EXPECT_LT(screen->timers()[i - 1]->order(), screen->timers()[i]->order());
    }
  }
}

// The fight screen's shown or moved objects, top of the stacking order first.
TEST_F(Layouts, TheFightScreensShownObjectsInStackingOrder) {
  struct Row {
    const char* name;
    Kind kind;
    int left, top, width, height;
    bool visible;
  };
  const std::vector<Row> rows{
      {"KeyEnterText", Kind::TextBox, 3840, 5040, 1095, 855, true},
      {"Player1CPUButton", Kind::CommandButton, 480, 1200, 735, 495, true},
      {"Player2CPUButton", Kind::CommandButton, 7560, 1200, 735, 495, true},
      {"GroundLine", Kind::Line, 0, 4920, 9890, 0, true},
      {"RightExplode", Kind::Image, 6000, 3840, 975, 1065, false},
      {"LeftExplode", Kind::Image, 1920, 3840, 975, 1065, false},
      {"WinLabel", Kind::Label, 3240, 1080, 2415, 1215, true},
      {"BallRight", Kind::Image, 10000, 4150, 600, 180, false},
      {"BallLeft", Kind::Image, -1000, 4150, 600, 180, false},
      {"Player2EnergyBar", Kind::Shape, 4800, 960, 3500, 135, true},
      {"Player2EnergyBackground", Kind::Shape, 4800, 960, 3495, 135, true},
      {"Player1EnergyBar", Kind::Shape, 480, 960, 3500, 135, true},
      {"Player2HealthBar", Kind::Shape, 4800, 360, 3500, 495, true},
      {"Player1HealthBar", Kind::Shape, 480, 360, 3500, 495, true},
      {"TimeLimitLabel", Kind::Label, 4080, 240, 615, 615, true},
      {"Shape1", Kind::Shape, 0, 4920, 8895, 1695, true},
      {"Player2FatalityBar", Kind::Shape, 4800, 360, 3500, 495, true},
      {"Player1FatalityBar", Kind::Shape, 480, 360, 3500, 495, true},
      {"Player1BarBackground", Kind::Shape, 480, 360, 3500, 495, true},
      {"Player2BarBackground", Kind::Shape, 4800, 360, 3495, 495, true},
      {"Player1EnergyBackground", Kind::Shape, 480, 960, 3495, 135, true},
      {"FireBallRight", Kind::Image, 10000, 3840, 945, 1050, false},
      {"FireBallLeft", Kind::Image, -1000, 3840, 945, 1050, false},
      {"Player1", Kind::Image, 3000, 3840, 945, 1050, true},
      {"Player2", Kind::Image, 5000, 3840, 945, 1050, true},
      {"Tornado1", Kind::Image, 2040, 1250, 2850, 3585, false},
      {"Tornado2", Kind::Image, 4320, 1250, 2850, 3585, false},
  };
  ASSERT_GE(fight.drawOrder().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const Object& object = *fight.drawOrder()[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(object.name(), row.name);
    EXPECT_EQ(object.kind(), row.kind);
    EXPECT_EQ(object.left(), row.left);
    EXPECT_EQ(object.top(), row.top);
    EXPECT_EQ(object.width(), row.width);
    EXPECT_EQ(object.height(), row.height);
    EXPECT_EQ(object.visible(), row.visible);
  }
  // Below them only the pose images, all hidden.
  EXPECT_EQ(fight.drawOrder().size(), rows.size() + stage::layouts::poseImages().size());
}

TEST_F(Layouts, DesignPropertiesOfBarsLineLabelsAndFighters) {
  auto shape = [&](const char* name) { return fight.get<stage::Shape>(name).style(); };
  for (const char* bar : {"Player1HealthBar", "Player2HealthBar"}) EXPECT_EQ(shape(bar).fillColor, 0x0000FF00u);
  for (const char* bar : {"Player1FatalityBar", "Player2FatalityBar"}) EXPECT_EQ(shape(bar).fillColor, 0x000000FFu);
  for (const char* bar : {"Player1EnergyBar", "Player2EnergyBar"}) EXPECT_EQ(shape(bar).fillColor, 0x00FF0000u);
  for (const char* frame :
       {"Player1BarBackground", "Player2BarBackground", "Player1EnergyBackground", "Player2EnergyBackground"}) {
    EXPECT_EQ(shape(frame).fillColor, 0x00FFFFFFu) << frame;
    EXPECT_EQ(shape(frame).borderWidthPx, 2) << frame;
    EXPECT_TRUE(shape(frame).bordered) << frame;
  }
  EXPECT_EQ(shape("Shape1").fillColor, 0x0000FF00u);
  EXPECT_FALSE(shape("Shape1").bordered);

  const auto& ground = fight.get<stage::Line>("GroundLine");
  EXPECT_EQ(std::vector<int>({ground.x1(), ground.y1(), ground.x2(), ground.y2()}),
            std::vector<int>({0, 4920, 9890, 4920}));
  EXPECT_EQ(ground.color(), 0x00004080u);
  EXPECT_EQ(ground.widthPx(), 10);

  const auto& clock = fight.get<stage::Label>("TimeLimitLabel").style();
  EXPECT_EQ(clock.font.face, "Tahoma");
  EXPECT_DOUBLE_EQ(clock.font.points, 27.75);
  EXPECT_TRUE(clock.font.bold);
  EXPECT_TRUE(clock.centred);
  EXPECT_FALSE(clock.opaque);
  EXPECT_EQ(fight.get<stage::Label>("WinLabel").style().font.face, "Arial");

  for (const char* name : {"Player1", "Player2"}) {
    const Image& fighter = fight.get<Image>(name);
    EXPECT_TRUE(fighter.stretch()) << name;
  }
}

TEST_F(Layouts, TheCaptionsAreExact) {
  const std::map<std::string, std::string> captions{{"Player1CPUButton", "Player 1 CPU"},
                                                    {"Player2CPUButton", "Player 2 CPU"},
                                                    {"TimeLimitLabel", "99"},
                                                    {"WinLabel", ""},
                                                    {"HumanHuman", "FIGHT"},
                                                    {"HelpButton", "Show Instructions"},
                                                    {"End", "Exit"},
                                                    {"VantorraTitle", "Vantorra"}};
  for (const auto& [name, caption] : captions) {
    const Object* object = fight.find(name) ? fight.find(name) : title.find(name);
    ASSERT_NE(object, nullptr) << name;
    if (const auto* button = stage::as<const stage::CommandButton>(object)) {
      EXPECT_EQ(button->caption(), caption) << name;
    } else {
      const auto* label = stage::as<const stage::Label>(object);
      ASSERT_NE(label, nullptr) << name << " is neither a button nor a label";
      EXPECT_EQ(label->caption(), caption) << name;
    }
  }
}

TEST_F(Layouts, TheInstructionTextsAreExact) {
  const std::string player1 =
      "Player 1 Commands:                Move Left: Left                        Move Right: Right          "
      "        Duck: Down                           Punch: Insert                         Cut: Delete      "
      "                      Weak Kick: Home                  Strong Kick: End                    Low Cut: "
      "Insert or Delete while ducking                         Low Kick: Home or End while ducking          "
      "                         Block: Page Up                       Power Up: Page Down                   "
      "                                        SUPER MOVES:                    These can only be performed "
      "when the energy bar is full. The rotation for these move will not be revealed...";
  const std::string player2 =
      "Player 2 Commands:                Move Left: A                         Move Right: D                "
      "         Duck: S                          Punch: R                                 Cut: F           "
      "                           Weak Kick: T                       Strong Kick: G                        "
      " Low Cut: R or F while ducking                                   Low Kick: T or G while ducking     "
      "                            Block: V                                  Power Up: B                   "
      "                                                         SUPER MOVES:                    These can o"
      "nly be performed when the energy bar is full. The rotation for these move will not be revealed...";
  EXPECT_EQ(title.get<stage::Label>("Commands1").caption(), player1);
  EXPECT_EQ(title.get<stage::Label>("Commands2").caption(), player2);
  for (const char* name : {"Commands1", "Commands2"}) {
    const auto& style = title.get<stage::Label>(name).style();
    EXPECT_TRUE(style.opaque) << name;
    EXPECT_TRUE(style.bordered) << name;
    EXPECT_EQ(style.backColor, stage::colors::kTitleBarText) << name;
  }
}

// Every pose image of the design, by the size of its picture in pixels.
TEST_F(Layouts, EveryPoseImageIsAHiddenHolderOfAPictureOfItsSize) {
  struct Family {
    int widthPx, heightPx;
    std::vector<const char*> names;
  };
  const std::vector<Family> families{
      {63,
       70,
       {"LeftStand",
        "RightStand",
        "LeftDuck",
        "RightDuck",
        "LeftPunch1",
        "LeftPunch2",
        "RightPunch1",
        "RightPunch2",
        "LeftKick1",
        "LeftKick2",
        "RightKick1",
        "RightKick2",
        "LeftCut1",
        "LeftCut2",
        "RightCut1",
        "RightCut2",
        "LeftWeakKick1",
        "LeftWeakKick2",
        "RightWeakKick1",
        "RightWeakKick2",
        "LeftLowCut1",
        "LeftLowCut2",
        "RightLowCut1",
        "RightLowCut2",
        "LeftLowKick1",
        "LeftLowKick2",
        "RightLowKick1",
        "RightLowKick2",
        "LeftHurt",
        "RightHurt",
        "LeftBlock",
        "RightBlock",
        "LeftPower1",
        "LeftPower2",
        "RightPower1",
        "RightPower2",
        "LeftGrab1",
        "LeftGrab2",
        "RightGrab1",
        "RightGrab2",
        "LeftThrow1",
        "LeftThrow2",
        "RightThrow1",
        "RightThrow2",
        "LeftKickThrow1",
        "LeftKickThrow2",
        "RightKickThrow1",
        "RightKickThrow2",
        "LeftFloat1",
        "LeftFloat2",
        "RightFloat1",
        "RightFloat2",
        "LeftFlip1",
        "LeftFlip3",
        "LeftFlip5",
        "RightFlip1",
        "RightFlip3",
        "RightFlip5",
        "SpinKick1",
        "SpinKick2",
        "SpinKick3",
        "SpinKick4",
        "LeftMultiKick1",
        "LeftMultiKick2",
        "LeftMultiKick3",
        "LeftMultiKick4",
        "RightMultiKick1",
        "RightMultiKick2",
        "RightMultiKick3",
        "RightMultiKick4",
        "LeftProjectile1",
        "LeftProjectile2",
        "LeftProjectile3",
        "RightProjectile1",
        "RightProjectile2",
        "RightProjectile3",
        "LeftFireBall1",
        "LeftFireBall2",
        "RightFireBall1",
        "RightFireBall2",
        "LeftFire",
        "RightFire",
        "LeftShock1",
        "LeftShock2",
        "RightShock1",
        "RightShock2",
        "LeftSuperSlash1",
        "LeftSuperSlash2",
        "RightSuperSlash1",
        "RightSuperSlash2",
        "Spin1",
        "Spin2",
        "Spin3",
        "Spin4",
        "LeftStab",
        "RightStab",
        "LeftWin",
        "RightWin"}},
      {70,
       63,
       {"LeftFall1", "LeftFall2", "LeftFall3", "RightFall1", "RightFall2", "RightFall3", "LeftFlip2", "LeftFlip4",
        "RightFlip2", "RightFlip4"}},
      {40, 12, {"LeftBall1", "LeftBall2", "RightBall1", "RightBall2"}},
      {190, 239, {"LeftTornado", "RightTornado"}},
  };
  std::set<std::string> designNames;
  for (const Family& family : families) {
    for (const char* name : family.names) {
      SCOPED_TRACE(name);
      designNames.insert(name);
      const auto* pose = as<const Image>(fight.find(name));
      ASSERT_NE(pose, nullptr) << "missing";
      EXPECT_FALSE(pose->visible());
      EXPECT_FALSE(pose->stretch());
      EXPECT_EQ(pose->picture()->widthPx, family.widthPx);
      EXPECT_EQ(pose->picture()->heightPx, family.heightPx);
      EXPECT_EQ(pose->width(), family.widthPx * 15);
      EXPECT_EQ(pose->height(), family.heightPx * 15);
    }
  }
  EXPECT_EQ(designNames.size(), 114u);
  std::set<std::string> tableNames;
  for (const auto& row : stage::layouts::poseImages()) tableNames.emplace(row.name);
  EXPECT_EQ(tableNames, designNames);
}

// An image without Stretch is exactly as large as its picture.
TEST_F(Layouts, EveryUnstretchedImageIsTheSizeOfItsPicture) {
  for (const Screen* screen : {&fight, &title}) {
    for (const Object* object : screen->drawOrder()) {
      if (object->kind() != Kind::Image) continue;
      const auto& image = static_cast<const Image&>(*object);
      EXPECT_EQ(image.picture()->widthPx * 15, image.width()) << image.name();
      EXPECT_EQ(image.picture()->heightPx * 15, image.height()) << image.name();
    }
  }
}

TEST_F(Layouts, ParkedBallsAndFireballsLieWhollyOutsideTheClientAreaAndAreHidden) {
  for (const char* name : {"BallLeft", "BallRight", "FireBallLeft", "FireBallRight"}) {
    const Object& parked = *fight.find(name);
    EXPECT_TRUE(parked.left() + parked.width() <= 0 || parked.left() >= fight.width()) << name;
    EXPECT_FALSE(parked.visible()) << name;
  }
}

TEST_F(Layouts, TheFightersStandOnTheGround) {
  for (const char* name : {"Player1", "Player2"}) {
    const Object& fighter = *fight.find(name);
    EXPECT_EQ(fighter.top() + fighter.height(), 4920 - 30) << name;
  }
}

TEST_F(Layouts, TheTitleScreenAtLoad) {
  stage.launch();
  stage.show(title);
  const std::map<std::string, bool> visible{{"Boom1", false},     {"Boom2", true},         {"Boom3", false},
                                            {"Boom4", true},      {"Boom5", false},        {"Commands1", false},
                                            {"Commands2", false}, {"VantorraTitle", true}, {"Label1", true}};
  for (const auto& [name, shown] : visible) EXPECT_EQ(title.find(name)->visible(), shown) << name;
  EXPECT_EQ(title.get<stage::CommandButton>("HelpButton").caption(), "Show Instructions");
  EXPECT_TRUE(title.get<stage::Timer>("BoomTimer1").enabled());
  EXPECT_TRUE(title.get<stage::Timer>("BoomTimer2").enabled());
  std::vector<std::string> order;
  for (const Object* object : title.drawOrder()) order.push_back(object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"HumanHuman", "HelpButton", "End", "Commands2", "Commands1", "Label1",
                                             "Boom3", "Boom4", "Boom2", "Boom5", "Boom1", "VantorraTitle"}));
}

TEST_F(Layouts, FocusOrders) {
  EXPECT_EQ(stage::layouts::fightFocusOrder(),
            (std::vector<std::string_view>{"KeyEnterText", "Player1CPUButton", "Player2CPUButton"}));
  EXPECT_EQ(stage::layouts::titleFocusOrder(), (std::vector<std::string_view>{"HumanHuman", "HelpButton", "End"}));
}

}  // namespace
}  // namespace vantorra::testing
