#include "online/input.h"

#include <gtest/gtest.h>

#include "control/keys.h"

namespace vantorra::online {
namespace {

// Each machine's player may use either key set: both sets become its own
// player's, left and right as on the screen, and other keys stay as they are.
TEST(Input, EitherKeySetBecomesTheLocalPlayersKeys) {
  struct Case {
    Player player;
    int pressed;
    int played;
  };
  const Case cases[] = {
      {Player::Two, 37, 65},  // the guest's Left arrow walks left: Player 2's A
      {Player::Two, 39, 68}, {Player::Two, 40, 83}, {Player::Two, 45, 82},
      {Player::Two, 33, 86}, {Player::Two, 65, 65},  // its own keys stay
      {Player::One, 68, 39},                         // the host's D walks right: Player 1's Right arrow
      {Player::One, 71, 35}, {Player::One, 66, 34}, {Player::One, 37, 37},
      {Player::One, 13, 13}, {Player::Two, 13, 13}, {Player::Two, 65535, 65535},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toPlayerKey(c.player, c.pressed), c.played) << c.pressed;
  }
  // Every key of the other set lands in the player's own set.
  for (int key : control::kPlayer1Keys)
    EXPECT_TRUE(control::roleOf(control::kPlayer2Keys, toPlayerKey(Player::Two, key)));
  for (int key : control::kPlayer2Keys)
    EXPECT_TRUE(control::roleOf(control::kPlayer1Keys, toPlayerKey(Player::One, key)));
}

TEST(Input, MappingLeavesClicksAndAcknowledgementAlone) {
  Input input;
  input.keyDown(37);
  input.click(Button::Player1CPU);
  input.acknowledged = true;
  const Input mapped = toPlayerKeys(Player::Two, input);
  EXPECT_EQ(mapped.events[0], (Event{Event::Kind::KeyDown, 65}));
  EXPECT_EQ(mapped.events[1], (Event{Event::Kind::Click, 1}));
  EXPECT_TRUE(mapped.acknowledged);
}

TEST(Input, EventsPastTheMostAreDroppedAndCounted) {
  Input input;
  for (int i = 0; i < Input::kMostEvents; ++i) EXPECT_TRUE(input.keyDown(i));
  EXPECT_FALSE(input.keyUp(1));
  EXPECT_FALSE(input.click(Button::Fight));
  EXPECT_FALSE(Input{}.keyDown(65536));
  EXPECT_EQ(input.count, Input::kMostEvents);
  EXPECT_EQ(input.dropped, 2);
  EXPECT_FALSE(input.clicked(Button::Fight));
}

TEST(Input, ButtonsByTheirObjectNames) {
  for (std::uint8_t id = 1; id <= kLastButton; ++id) {
    const auto button = static_cast<Button>(id);
    EXPECT_EQ(buttonNamed(objectName(button)), button);
  }
  EXPECT_EQ(buttonNamed("HumanHuman"), Button::Fight);
  EXPECT_EQ(buttonNamed("End"), Button::Exit);
  EXPECT_FALSE(buttonNamed("KeyEnterText"));
}

}  // namespace
}  // namespace vantorra::online
