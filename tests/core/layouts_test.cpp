/*
 * Checks that the stage's two screens are built exactly from the layout tables and the catalogue:
 * object order, kind, bounds and visibility, timers' intervals, order and state at load, captions,
 * styles and pose images. Most tests read the built screens through the fixture's fight and title
 * references without running anything. A few launch the stage, and one runs it, to see the title
 * at load or the order in which timers tick. Small helpers turn a design into the kind it is made
 * as and a pose into the image names that show it.
 */
#include "stage/layouts/layouts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "catalogue/moves.h"
#include "catalogue/player_timers.h"
#include "catalogue/poses.h"
#include "catalogue/sides.h"
#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::Image;
using stage::Kind;
using stage::Object;
using stage::Screen;

// The fixture adds references to the rig stage's fight and title screens, bound when the fixture
// is built, so each test reaches both screens by name.
class Layouts : public ::testing::Test, public StageRig {
 protected:
  Screen& fight = stage.fight();
  Screen& title = stage.title();
};

// The kind an object of each design is made as, in the order of the design's alternatives.
Kind kindOf(const stage::layouts::Design& design) {
  // The table's order must match the order of Design's alternatives, because the variant's index
  // picks the entry.
  constexpr Kind kinds[] = {Kind::Image, Kind::Shape, Kind::Line, Kind::Label, Kind::CommandButton, Kind::TextBox};
  // Fails to compile if Design gains or loses an alternative, so the table and the variant keep
  // the same length.
  static_assert(std::size(kinds) == std::variant_size_v<stage::layouts::Design>);
  return kinds[design.index()];
}

// Names in the order the objects are given, so comparing two such lists also checks stacking
// order.
std::vector<std::string> namesOf(const std::vector<Object*>& objects) {
  std::vector<std::string> names;
  for (const Object* object : objects) names.push_back(object->name());
  return names;
}

// Each screen holds its table's rows in stacking order, each made as its
// design's kind, where the row places it and as visible as it says; the fight
// screen's pose images are the last of its rows; each screen's timers are its
// timer table's, in table order.
TEST_F(Layouts, EachScreenHoldsTheRowsOfItsTablesInTheirOrder) {
  namespace layouts = stage::layouts;
  // The expected fight order is simply the fight table's row order; the comparison below checks
  // both membership and order.
  std::vector<std::string> fightNames;
  for (const auto& row : layouts::fightObjects()) fightNames.emplace_back(row.name);
  EXPECT_EQ(namesOf(fight.drawOrder()), fightNames);
  std::vector<std::string> poseNames;
  for (const auto& row : layouts::poseImages()) poseNames.push_back(row.name);
  ASSERT_GE(fightNames.size(), poseNames.size());
  // Compares the last poseNames.size() fight names with the pose table; e.g. with 50 fight rows
  // and 12 poses, rows 38 to 49 must be the poses in order.
  EXPECT_EQ(std::vector(fightNames.end() - static_cast<std::ptrdiff_t>(poseNames.size()), fightNames.end()), poseNames);
  std::vector<std::string> titleNames;
  for (const auto& row : layouts::titleObjects()) titleNames.emplace_back(row.name);
  EXPECT_EQ(namesOf(title.drawOrder()), titleNames);

  for (auto [screen, rows] :
       {std::pair{&fight, &layouts::fightObjects()}, std::pair{&title, &layouts::titleObjects()}}) {
    // Bounded by both sizes so that a count mismatch, already reported above, cannot index past
    // either vector.
    for (std::size_t i = 0; i < rows->size() && i < screen->drawOrder().size(); ++i) {
      const layouts::ObjectRow& row = (*rows)[i];
      const Object& object = *screen->drawOrder()[i];
      SCOPED_TRACE(std::string(row.name));
      EXPECT_EQ(object.kind(), kindOf(row.design));
      EXPECT_EQ(object.left(), row.bounds.left);
      EXPECT_EQ(object.top(), row.bounds.top);
      EXPECT_EQ(object.width(), row.bounds.width);
      EXPECT_EQ(object.height(), row.bounds.height);
      // Only image and label designs carry a visible flag; objects of every other design are
      // expected to be visible.
      if (const auto* image = std::get_if<layouts::ImageDesign>(&row.design)) {
        EXPECT_EQ(object.visible(), image->visible);
      } else if (const auto* label = std::get_if<layouts::LabelDesign>(&row.design)) {
        EXPECT_EQ(object.visible(), label->visible);
      } else {
        EXPECT_TRUE(object.visible());
      }
    }
    // Timers are checked in table order; each one's enabled state must equal its row's atLoad
    // flag.
    const auto& timerRows = screen == &fight ? layouts::fightTimers() : layouts::titleTimers();
    // ASSERT stops the test here on a count mismatch, so the indexed loop below never runs past
    // either list.
    ASSERT_EQ(screen->timers().size(), timerRows.size());
    for (std::size_t i = 0; i < timerRows.size(); ++i) {
      const stage::Timer& timer = *screen->timers()[i];
      EXPECT_EQ(timer.name(), timerRows[i].name);
      EXPECT_EQ(timer.interval(), timerRows[i].intervalMs) << timer.name();
      EXPECT_EQ(timer.enabled(), timerRows[i].atLoad) << timer.name();
    }
  }
}

TEST_F(Layouts, EveryNameIsUniqueAcrossBothScreens) {
  std::set<std::string> names;
  for (const Screen* screen : {&fight, &title}) {
    // insert returns false as its second value for a name already seen, which flags a duplicate
    // across objects and timers of both screens.
    for (const Object* object : screen->drawOrder()) EXPECT_TRUE(names.insert(object->name()).second) << object->name();
    for (const Object* object : screen->timers()) EXPECT_TRUE(names.insert(object->name()).second) << object->name();
  }
  for (const std::string& name : names) {
    // Looks on the fight screen first, then the title; every collected name must resolve to an
    // object that reports that same name.
    const Object* found = fight.find(name) ? fight.find(name) : title.find(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->name(), name);
  }
}

// Pins each screen's name, caption, back colour and size to exact values.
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

// Every move has one timer for each side, with the move's interval, running
// from load only where the move says so; Player 1's comes first.
TEST_F(Layouts, EveryMoveHasOneTimerPerSide) {
  // For each catalogued move, finds the timer named for each side's prefix, checks its interval
  // and load state, and checks that the title screen has no timer of that name.
  for (const catalogue::MoveRow& move : catalogue::kMoves) {
    SCOPED_TRACE(std::string(move.name));
    const stage::Timer* sides[2] = {};
    for (int side = 0; side < 2; ++side) {
      // Side 0 uses the first prefix; the order check below expects its timer to come before side
      // 1's.
      const std::string name = catalogue::moveTimerName(catalogue::kSidePrefixes[side], move.move);
      sides[side] = stage::as<const stage::Timer>(fight.find(name));
      // ASSERT so that a missing timer stops the case before the null pointer is dereferenced.
      ASSERT_NE(sides[side], nullptr) << name << " is missing";
      EXPECT_EQ(sides[side]->interval(), move.intervalMs) << name;
      EXPECT_EQ(sides[side]->enabled(), move.runsFromLoad) << name;
      EXPECT_EQ(title.find(name), nullptr) << name;
    }
    EXPECT_LT(sides[0]->order(), sides[1]->order());
  }
}

// Player timers are named per player number through forPlayer; each must exist on the fight screen
// with its row's interval and be stopped before anything runs.
TEST_F(Layouts, EveryPlayerTimerOncePerPlayerAndStoppedAtLoad) {
  for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) {
    for (int player : {1, 2}) {
      const std::string name = catalogue::forPlayer(row.name, player);
      const auto* timer = stage::as<const stage::Timer>(fight.find(name));
      ASSERT_NE(timer, nullptr) << name << " is missing";
      EXPECT_EQ(timer->interval(), row.intervalMs) << name;
      EXPECT_FALSE(timer->enabled()) << name;
    }
  }
}

// The moves' timers follow the catalogue's order of moves, the players'
// own after them; along both screens' tables each timer's place grows, the
// fight screen's first. Timers falling due at one instant tick in that order,
// whatever order they were started in.
TEST_F(Layouts, TheTimerTableOrderIsTheTickOrder) {
  // Starting at -1 lets the first timer's order be any value from 0 up; each later one must be
  // strictly greater than the one before.
  int last = -1;
  for (const catalogue::MoveRow& move : catalogue::kMoves) {
    const int order = fight.get<stage::Timer>(catalogue::moveTimerName("Left", move.move)).order();
    EXPECT_GT(order, last) << move.name;
    last = order;
  }
  // Player timers continue the same sequence, so each must come after every move timer.
  for (const catalogue::PlayerTimerRow& row : catalogue::kPlayerTimers) {
    const int order = fight.get<stage::Timer>(catalogue::forPlayer(row.name, 1)).order();
    EXPECT_GT(order, last) << row.name;
    last = order;
  }
  // Fight timers followed by title timers must have strictly rising orders, so every fight timer
  // ranks before every title timer.
  std::vector<const stage::Timer*> all(fight.timers().begin(), fight.timers().end());
  all.insert(all.end(), title.timers().begin(), title.timers().end());
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->order(), all[i]->order()) << all[i]->name();

  // Every fight timer of one interval, started together last first.
  const int interval = catalogue::rowOf(catalogue::Move::Hurt).intervalMs;
  std::vector<std::string> tableOrder;
  stage.launch();
  for (const stage::Timer* timer : fight.timers()) {
    if (timer->interval() != interval) continue;
    tableOrder.push_back(timer->name());
    // Each gathered timer is stopped first, so that only the restarts below decide when it runs.
    watch(timer->name()).setEnabled(false);
  }
  // At least three timers are needed for the reversed start order to be a real test of ordering.
  ASSERT_GE(tableOrder.size(), 3u);
  // Starting them in reverse table order means the tick order can match the table only if order,
  // not start sequence, decides it.
  for (auto name = tableOrder.rbegin(); name != tableOrder.rend(); ++name) timer(*name).setEnabled(true);
  // After one interval each restarted timer falls due once; the collected ticks must then list
  // them in table order.
  runMs(interval);
  std::vector<std::string> ticked;
  for (const Tick& tick : ticks) ticked.push_back(tick.timer);
  EXPECT_EQ(ticked, tableOrder);
}

TEST_F(Layouts, DesignPropertiesOfBarsLineLabelsAndFighters) {
  // A shorthand that returns the style of the named fight-screen shape.
  auto shape = [&](const char* name) { return fight.get<stage::Shape>(name).style(); };
  for (const char* bar : {"Player1HealthBar", "Player2HealthBar"}) EXPECT_EQ(shape(bar).fillColor, 0x0000FF00u);
  for (const char* bar : {"Player1FatalityBar", "Player2FatalityBar"}) EXPECT_EQ(shape(bar).fillColor, 0x000000FFu);
  for (const char* bar : {"Player1EnergyBar", "Player2EnergyBar"}) EXPECT_EQ(shape(bar).fillColor, 0x00FF0000u);
  // The four bar backgrounds share the same fill and a bordered 2-pixel border.
  for (const char* frame :
       {"Player1BarBackground", "Player2BarBackground", "Player1EnergyBackground", "Player2EnergyBackground"}) {
    EXPECT_EQ(shape(frame).fillColor, 0x00FFFFFFu) << frame;
    EXPECT_EQ(shape(frame).borderWidthPx, 2) << frame;
    EXPECT_TRUE(shape(frame).bordered) << frame;
  }
  EXPECT_EQ(shape("Shape1").fillColor, 0x0000FF00u);
  EXPECT_FALSE(shape("Shape1").bordered);

  const auto& ground = fight.get<stage::Line>("GroundLine");
  // The ground runs level at y 4920; the fighters' placement check further on uses this same
  // height.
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

  // Both fighters stretch their pictures, unlike the pose images, which must not stretch.
  for (const char* name : {"Player1", "Player2"}) {
    const Image& fighter = fight.get<Image>(name);
    EXPECT_TRUE(fighter.stretch()) << name;
  }
}

TEST_F(Layouts, TheCaptionsAreExact) {
  // Each name is looked up on the fight screen first, then the title; an empty caption is expected
  // for WinLabel.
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
    // as yields null for an object of another kind, so buttons are tried first and anything else
    // must be a label.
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
  // The captions are compared character for character, including the runs of spaces inside them.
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
  // Both command labels are opaque and bordered, with the title's bar-text colour as their
  // background.
  for (const char* name : {"Commands1", "Commands2"}) {
    const auto& style = title.get<stage::Label>(name).style();
    EXPECT_TRUE(style.opaque) << name;
    EXPECT_TRUE(style.bordered) << name;
    EXPECT_EQ(style.backColor, stage::colors::kTitleBarText) << name;
  }
}

// The fight screen's images of a pose: one a side, or one that both sides
// show, named as it is.
std::vector<std::string> imagesOf(std::string_view pose, bool shared) {
  // A shared pose is one image under its own name; otherwise there is one name per side prefix,
  // prefix first, e.g. Stand gives LeftStand for the Left prefix.
  if (shared) return {std::string(pose)};
  std::vector<std::string> names;
  for (std::string_view prefix : catalogue::kSidePrefixes) names.push_back(std::string(prefix).append(pose));
  return names;
}

// Every pose of the catalogue is a hidden, unstretched image on the fight
// screen holding a picture of its set's size; poses of one bearing share a
// size, and a lying fighter's is a standing one's turned. Nothing else is a
// pose image.
TEST_F(Layouts, EveryCataloguedPoseIsAHiddenHolderOfAPictureOfItsSize) {
  // catalogued gathers every expected pose image name, and sizes records the first picture size
  // seen for each pose shape.
  std::set<std::string> catalogued;
  std::map<catalogue::PoseShape, std::pair<int, int>> sizes;
  for (const catalogue::PoseSet& set : catalogue::kPoseSets) {
    for (const char* pose : set.names) {
      // Null entries in a set's names are skipped.
      if (pose == nullptr) continue;
      for (const std::string& name : imagesOf(pose, set.shared)) {
        SCOPED_TRACE(name);
        // A name produced twice across the sets is reported as a duplicate.
        EXPECT_TRUE(catalogued.insert(name).second) << "named twice";
        const auto* image = as<const Image>(fight.find(name));
        ASSERT_NE(image, nullptr) << "missing";
        EXPECT_FALSE(image->visible());
        EXPECT_FALSE(image->stretch());
        const std::pair size{image->picture()->widthPx, image->picture()->heightPx};
        // try_emplace keeps the first size stored for a shape, so every later image of that shape
        // must have exactly that size.
        EXPECT_EQ(sizes.try_emplace(set.shape, size).first->second, size);
        // An image's size is its picture's pixel size times kTwipsPerPixel in each direction.
        EXPECT_EQ(image->width(), size.first * stage::layouts::kTwipsPerPixel);
        EXPECT_EQ(image->height(), size.second * stage::layouts::kTwipsPerPixel);
      }
    }
  }
  const auto upright = sizes.at(catalogue::PoseShape::Upright);
  // A lying pose's size is the upright size with width and height swapped; e.g. upright 40 by 90
  // must give lying 90 by 40.
  EXPECT_EQ(sizes.at(catalogue::PoseShape::Lying), std::pair(upright.second, upright.first));
  std::set<std::string> tableNames;
  for (const auto& row : stage::layouts::poseImages()) tableNames.emplace(row.name);
  // Set equality shows the pose table names exactly the catalogued images; the size check below
  // also catches a name listed twice in the table, which a set would hide.
  EXPECT_EQ(tableNames, catalogued);
  EXPECT_EQ(stage::layouts::poseImages().size(), catalogued.size());
}

// A move's first pose is shown from its side's image, or the one both sides share.
TEST_F(Layouts, EveryMovesFirstPoseHasItsImages) {
  // Moves without a first pose are skipped; every other move's first pose needs an image for each
  // side, or the one shared image.
  for (const catalogue::MoveRow& move : catalogue::kMoves) {
    if (move.firstPose.empty()) continue;
    for (const std::string& name : imagesOf(move.firstPose, move.sharedPose)) {
      EXPECT_NE(as<const Image>(fight.find(name)), nullptr) << move.name << ": " << name;
    }
  }
}

// An image without Stretch is exactly as large as its picture.
TEST_F(Layouts, EveryUnstretchedImageIsTheSizeOfItsPicture) {
  // Every object of the Image kind on either screen is checked, at 15 units per picture pixel.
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
    // Wholly outside means the right edge is at or left of 0, or the left edge is at or beyond the
    // screen's width.
    EXPECT_TRUE(parked.left() + parked.width() <= 0 || parked.left() >= fight.width()) << name;
    EXPECT_FALSE(parked.visible()) << name;
  }
}

// Each fighter's bottom edge, top plus height, must sit 30 units above the ground line's y of
// 4920.
TEST_F(Layouts, TheFightersStandOnTheGround) {
  for (const char* name : {"Player1", "Player2"}) {
    const Object& fighter = *fight.find(name);
    EXPECT_EQ(fighter.top() + fighter.height(), 4920 - 30) << name;
  }
}

TEST_F(Layouts, TheTitleScreenAtLoad) {
  // The title's state is read after launch and after the screen is shown, rather than straight
  // from the table.
  stage.launch();
  stage.show(title);
  // Alternate booms start visible, and both instruction labels start hidden until the help button
  // is pressed.
  const std::map<std::string, bool> visible{{"Boom1", false},     {"Boom2", true},         {"Boom3", false},
                                            {"Boom4", true},      {"Boom5", false},        {"Commands1", false},
                                            {"Commands2", false}, {"VantorraTitle", true}, {"Label1", true}};
  for (const auto& [name, shown] : visible) EXPECT_EQ(title.find(name)->visible(), shown) << name;
  EXPECT_EQ(title.get<stage::CommandButton>("HelpButton").caption(), "Show Instructions");
  EXPECT_TRUE(title.get<stage::Timer>("BoomTimer1").enabled());
  EXPECT_TRUE(title.get<stage::Timer>("BoomTimer2").enabled());
  std::vector<std::string> order;
  for (const Object* object : title.drawOrder()) order.push_back(object->name());
  // The title's full stacking order, from the buttons down to VantorraTitle.
  EXPECT_EQ(order, (std::vector<std::string>{"HumanHuman", "HelpButton", "End", "Commands2", "Commands1", "Label1",
                                             "Boom3", "Boom4", "Boom2", "Boom5", "Boom1", "VantorraTitle"}));
}

// Each screen's focus order lists the objects that take focus, in the sequence they receive it.
TEST_F(Layouts, FocusOrders) {
  EXPECT_EQ(stage::layouts::fightFocusOrder(),
            (std::vector<std::string_view>{"KeyEnterText", "Player1CPUButton", "Player2CPUButton"}));
  EXPECT_EQ(stage::layouts::titleFocusOrder(), (std::vector<std::string_view>{"HumanHuman", "HelpButton", "End"}));
}

}  // namespace
}  // namespace vantorra::testing
