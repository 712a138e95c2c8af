/*
 * Tests the slot format and the room's slot folder. A Slot pairs key events, each a frame, a key
 * and whether it goes down, with a length in frames; slotScript and slotFromScript turn it into a
 * script and back, and slotText gives a short form. The fixture gives each test its own empty
 * folder, from which a Room, once built, reads its slots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game.h"
#include "training/room.h"
#include "training/slot.h"

namespace vantorra::training {
namespace {

// Keys 'A' and 'R' (codes 65 and 82) go down on frames 0 and 5 and up on frames 3 and 6, in a slot
// 10 frames long.
const Slot kStepAndPunch{{{0, 'A', true}, {3, 'A', false}, {5, 'R', true}, {6, 'R', false}}, 10};

TEST(TrainingSlot, ItsFileGivesTheSameKeysOnTheSameFrames) {
  const std::string script = slotScript(kStepAndPunch);
  EXPECT_EQ(slotFromScript(script), kStepAndPunch) << script;
  // Each event is its frame, + for down or - for up, and the key code; the slot's length follows
  // the slash.
  EXPECT_EQ(slotText(kStepAndPunch), "0+65 3-65 5+82 6-82 /10");
}

TEST(TrainingSlot, AFileOfAnythingButFramesAndKeysIsRefused) {
  EXPECT_FALSE(slotFromScript("frames 3\nclick FightButton\n"));
  EXPECT_FALSE(slotFromScript("frames\n"));
  EXPECT_FALSE(slotFromScript("keydown 70000\n"));
  // A script of comments only is accepted and gives an empty slot, not a refusal.
  EXPECT_EQ(slotFromScript("# nothing\n"), Slot{});
}

class TrainingSlotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the test, so no two tests share a folder, and removed first so each test starts
    // with no slot files.
    folder = std::filesystem::temp_directory_path() /
             ("vantorra-slots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

// A recording made in one run of the room is there in the next one.
TEST_F(TrainingSlotFolder, KeepsARecordingBetweenRuns) {
  Slot recorded;
  {
    stage::QuietPlatform platform;
    game::Game game(platform);
    game.launch();
    Room room(game, folder);
    room.record(2);
    room.keyDown('A');
    room.advance(3 * stage::kUnitsPerFrame);
    room.keyUp('A');
    room.advance(2 * stage::kUnitsPerFrame);
    room.stop();
    recorded = room.slot(2);
  }
  // Down at frame 0, up after 3 frames of play, then 2 more frames: a slot 5 frames long.
  EXPECT_EQ(slotText(recorded), "0+65 3-65 /5");
  stage::QuietPlatform platform;
  game::Game game(platform);
  game.launch();
  Room room(game, folder);
  EXPECT_EQ(room.slot(2), recorded);
  EXPECT_TRUE(room.slot(1).empty());
}

// A damaged slot file leaves its slot empty and the others as they were.
TEST_F(TrainingSlotFolder, ADamagedFileLeavesItsSlotEmpty) {
  ASSERT_TRUE(writeSlot(folder, 1, kStepAndPunch));
  std::ofstream(slotPath(folder, 3)) << "keydown lots\n";
  stage::QuietPlatform platform;
  game::Game game(platform);
  game.launch();
  Room room(game, folder);
  EXPECT_EQ(room.slot(1), kStepAndPunch);
  EXPECT_TRUE(room.slot(3).empty());
}

}  // namespace
}  // namespace vantorra::training
