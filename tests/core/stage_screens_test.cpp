/*
 * Checks how a Stage handles its two screens: loading, showing and hiding, finding objects by name
 * and kind, a revision counter that counts only real changes, repaint requests, and which screen
 * receives keys and clicks. Each fixture test starts from a fresh stage that has not been
 * launched. Launch loads and shows the fight screen only; the title screen stays unloaded until it
 * is shown. The last tests check that messages go to the platform and that random numbers follow
 * the fixed sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/core/stage_rig.h"

namespace vantorra::testing {
namespace {

using stage::CommandButton;
using stage::Shape;

// Inheriting StageRig gives each test its own stage, platform and tick helpers, usable by name.
class StageScreens : public ::testing::Test, public StageRig {};

TEST_F(StageScreens, ShowLoadsAScreenOnceAndHideKeepsItLoaded) {
  int loads = 0;
  bool visibleDuringLoad = true;
  // The handler records visibility at load time, so the test can tell that loading comes before
  // showing.
  stage.fight().onLoad = [&] {
    ++loads;
    visibleDuringLoad = stage.fight().visible();
  };
  EXPECT_FALSE(stage.fight().loaded());
  stage.launch();
  EXPECT_TRUE(stage.fight().loaded());
  EXPECT_TRUE(stage.fight().visible());
  EXPECT_FALSE(visibleDuringLoad);  // Load runs first, then the screen shows
  // A marked width lets the test see that hiding and showing again neither reload the screen nor
  // reset its objects.
  stage.fight().get<Shape>("Player1HealthBar").setWidth(1200);
  stage.hide(stage.fight());
  EXPECT_TRUE(stage.fight().loaded());
  EXPECT_FALSE(stage.fight().visible());
  stage.show(stage.fight());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(stage.fight().get<Shape>("Player1HealthBar").width(), 1200);  // nothing was reset
  EXPECT_FALSE(stage.title().loaded());
}

// An object found by name is cast only to its own kind.
TEST_F(StageScreens, AnObjectIsTakenOnlyAsItsOwnKind) {
  stage::Object* bar = stage.fight().find("Player1HealthBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(stage::as<Shape>(bar), bar);
  // Asked for as a const kind, a const object still matches and keeps its constness.
  EXPECT_EQ(stage::as<const Shape>(static_cast<const stage::Object*>(bar)), bar);
  EXPECT_EQ(stage::as<stage::Object>(bar), bar);
  EXPECT_EQ(stage::as<stage::Image>(bar), nullptr);
  EXPECT_EQ(stage::as<stage::Timer>(bar), nullptr);
  EXPECT_EQ(stage::as<Shape>(static_cast<stage::Object*>(nullptr)), nullptr);
  EXPECT_NE(stage::as<stage::Timer>(stage.fight().find("HealthUpdateTimer")), nullptr);
  // Unlike as, which returns null for a wrong kind or a null pointer, get treats a wrong kind as
  // an error and throws.
  EXPECT_THROW(stage.fight().get<CommandButton>("Player1HealthBar"), std::logic_error);
}

TEST_F(StageScreens, RevisionCountsRealChangesOnly) {
  stage.launch();
  stage::Screen& fight = stage.fight();
  Shape& bar = fight.get<Shape>("Player1HealthBar");
  auto& clock = fight.get<stage::Label>("TimeLimitLabel");
  const auto start = fight.revision();
  bar.setWidth(3500);
  clock.setCaption("99");
  fight.setBackColor(stage::colors::kWhite);
  fight.get<stage::Image>("Player1").setLeft(3000);
  EXPECT_EQ(fight.revision(), start) << "a value set to what it already was is no change";
  bar.setWidth(3455);
  EXPECT_EQ(fight.revision(), start + 1);
  clock.setCaption("98");
  EXPECT_EQ(fight.revision(), start + 2);
  bar.setWidth(0);  // a bar of width 0 disappears and comes back whole
  bar.setWidth(3500);
  EXPECT_EQ(bar.width(), 3500);
  // Going to 0 and back to 3500 counts as two real changes, so the revision rises by two even
  // though the width ends where it started.
  EXPECT_EQ(fight.revision(), start + 4);
}

TEST_F(StageScreens, RefreshAsksForAWholeRepaintWithoutChangingAnything) {
  stage.launch();
  const auto revision = stage.fight().revision();
  // Two refreshes give two requests, so the requests are counted rather than merged, and neither
  // one touches the revision.
  stage.refresh(stage.fight());
  stage.refresh(stage.fight());
  EXPECT_EQ(stage.fight().repaintRequests(), 2u);
  EXPECT_EQ(stage.fight().revision(), revision);
  EXPECT_EQ(stage.title().repaintRequests(), 0u);
}

TEST_F(StageScreens, AHiddenScreensObjectsStillChange) {
  stage.launch();
  stage.hide(stage.fight());
  const auto revision = stage.fight().revision();
  stage.fight().get<stage::Label>("TimeLimitLabel").setCaption("98");
  EXPECT_GT(stage.fight().revision(), revision);
  EXPECT_EQ(stage.fight().get<stage::Label>("TimeLimitLabel").caption(), "98");
}

TEST_F(StageScreens, KeysReachTheTextBoxOnlyWhileTheFightScreenIsShown) {
  std::vector<std::tuple<char, int, int>> keys;
  auto& box = stage.fight().get<stage::TextBox>("KeyEnterText");
  box.onKeyDown = [&keys](int code, int shift) { keys.emplace_back('d', code, shift); };
  box.onKeyUp = [&keys](int code, int shift) { keys.emplace_back('u', code, shift); };
  // With no screen shown, the key is dropped rather than kept for later.
  stage.keyDown(37);  // before launch: no screen is shown
  stage.launch();
  stage.keyDown(37, stage::kShift);
  stage.keyUp(37);
  stage.hide(stage.fight());
  // While the fight screen is hidden, keys are lost, and showing the title screen does not bring
  // them to the box.
  stage.keyDown(65);
  stage.show(stage.title());
  stage.keyUp(65);
  stage.show(stage.fight());
  stage.keyUp(66);
  // The key-up calls pass no shift, so the handler receives kNoShift.
  EXPECT_EQ(keys, (std::vector<std::tuple<char, int, int>>{
                      {'d', 37, stage::kShift}, {'u', 37, stage::kNoShift}, {'u', 66, stage::kNoShift}}));
}

TEST_F(StageScreens, ClicksReachOnlyButtonsOfAShownScreen) {
  std::vector<std::string> clicks;
  // Each handler keeps its own copy of the button name, so the list records which button fired.
  for (auto [screen, name] : {std::pair{&stage.title(), "HumanHuman"}, std::pair{&stage.fight(), "Player1CPUButton"}}) {
    screen->get<CommandButton>(name).onClick = [&clicks, n = std::string(name)] { clicks.push_back(n); };
  }
  CommandButton& fightButton = stage.title().get<CommandButton>("HumanHuman");
  CommandButton& cpuButton = stage.fight().get<CommandButton>("Player1CPUButton");
  stage.click(cpuButton);  // before launch
  stage.launch();
  // Launch shows only the fight screen, so a title button cannot be clicked yet.
  stage.click(fightButton);  // the title screen has not been shown
  stage.click(cpuButton);
  stage.show(stage.title());
  stage.hide(stage.fight());
  // Once the fight screen is hidden, its button is ignored, while the title button on the now
  // shown screen works.
  stage.click(cpuButton);
  stage.click(fightButton);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Player1CPUButton", "HumanHuman"}));
}

TEST_F(StageScreens, TheMessageBoxAndRandomSourceAreThePlatforms) {
  stage.announce("Time's Up. DRAW");
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Time's Up. DRAW"});
  stage::FixedSequenceRandom sequence;
  // A fresh FixedSequenceRandom draws the same numbers as the stage, so the stage's source starts
  // from the same fixed state.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stage.random(), sequence.next());
}

TEST(FixedSequenceRandom, DrawsTheSameNumbersInZeroToOneEveryLaunch) {
  stage::FixedSequenceRandom first, second;
  std::set<double> distinct;
  for (int i = 0; i < 100000; ++i) {
    const double value = first.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    // A second instance must match the first at every draw, which is what makes each launch
    // repeatable.
    ASSERT_EQ(value, second.next());
    distinct.insert(value);
  }
  EXPECT_GT(distinct.size(), 99000u);  // not stuck in a short cycle
}

}  // namespace
}  // namespace vantorra::testing
