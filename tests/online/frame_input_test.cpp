#include "online/frame_input.h"

#include <gtest/gtest.h>

#include "catalogue/keys.h"

namespace vantorra::online {
namespace {

Input acknowledgement() {
  Input input;
  input.acknowledged = true;
  return input;
}

// A game with Player 1's knock-out waiting for both players.
class FrameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.launch();
    for (int i = 0; i < 60; ++i) applyFrameInput(game_, {}, {});
    game_.fight().state.Player2healthInt = 0;
    for (int i = 0; i < 120 && !stage().messageWaiting(); ++i) applyFrameInput(game_, {}, {});
    ASSERT_TRUE(stage().messageWaiting());
  }
  stage::Stage& stage() { return game_.stage(); }

  stage::QuietPlatform platform_;
  game::Game game_{platform_};
};

TEST_F(FrameInputTest, AResultIsAcknowledgedOnceBothPlayersHave) {
  EXPECT_FALSE(applyFrameInput(game_, acknowledgement(), {}).acknowledged);
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(applyFrameInput(game_, {}, {}).acknowledged);
  EXPECT_TRUE(stage().messageWaiting());
  EXPECT_EQ(game_.acknowledgements().given, (std::array<bool, 2>{true, false}));
  EXPECT_TRUE(applyFrameInput(game_, {}, acknowledgement()).acknowledged);
  EXPECT_FALSE(stage().messageWaiting());
  EXPECT_EQ(game_.acknowledgements().given, (std::array<bool, 2>{false, false}));
}

// Who has acknowledged is in the snapshot and its checksum: a rolled-back
// frame plays again from the acknowledgements it had.
TEST_F(FrameInputTest, TheAcknowledgementsAreSavedRestoredAndChecksummed) {
  const stage::Snapshot before = stage().save();
  applyFrameInput(game_, {}, acknowledgement());
  const stage::Snapshot oneGiven = stage().save();
  // Nothing else moves while a result waits: only the acknowledgement tells the two apart.
  EXPECT_NE(stage::checksum(before), stage::checksum(oneGiven));
  EXPECT_EQ(stage().firstDifference(before, oneGiven), "acknowledged: 0 0 / 0 1");
  stage().restore(before);
  EXPECT_EQ(game_.acknowledgements().given, (std::array<bool, 2>{false, false}));
  // Played again with Player 1's acknowledgement instead, it still waits for Player 2.
  EXPECT_FALSE(applyFrameInput(game_, acknowledgement(), {}).acknowledged);
  stage().restore(oneGiven);
  EXPECT_TRUE(applyFrameInput(game_, acknowledgement(), {}).acknowledged);
}

// A click of a button whose screen is hidden does nothing, and is told apart by its event's bit.
TEST(FrameInput, AClickOnAHiddenScreenIsUnheard) {
  stage::QuietPlatform platform;
  game::Game game(platform);
  game.launch();
  ASSERT_FALSE(game.stage().title().visible());
  Input clicks;
  clicks.keyDown(catalogue::keys::kRight);
  clicks.click(Button::Fight);  // the title screen's
  const FrameOutcome outcome = applyFrameInput(game, {}, clicks);
  EXPECT_EQ(outcome.unheardClicks, (std::array<std::uint16_t, 2>{0, 0b10}));
  EXPECT_FALSE(game.stage().title().visible());
}

}  // namespace
}  // namespace vantorra::online
