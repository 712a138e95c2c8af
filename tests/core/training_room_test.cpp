#include <gtest/gtest.h>

#include "tests/core/runner_rig.h"

namespace vantorra::testing {
namespace {

// The dump after loading a save state is the dump when it was saved, byte for byte.
TEST(TrainingRoom, ASaveStateLoadsBackByteForByte) {
  RunnerRig rig;
  ASSERT_EQ(rig.play("training on\nset Player2.Left 3700\nkey 45\nframes 5\nstate save 1\n").status, 0);
  const Outcome saved = rig.play("dump\n");
  const Outcome loaded = rig.play("key 45\nframes 40\nkey 39\nkey 68\nframes 9\nstate load 1\ndump\n");
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_NE(saved.out.find("Player1.Picture=LeftPunch1"), std::string::npos) << saved.out;
  EXPECT_EQ(saved.out, loaded.out);
}

// A training line that cannot be carried out says why, stops the script with
// status 2 and changes nothing.
TEST(TrainingRoom, ALineItCannotCarryOutStopsTheScriptAndChangesNothing) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"dummy sit", "line 1: dummy takes stand, duck, block"},
      {"dummy record 5", "line 1: a slot is 1 to 4: 5"},
      {"dummy play 2 once", "line 1: slot 2 holds no recording"},
      {"dummy play 1 twice", "line 1: dummy play SLOT takes once or loop: twice"},
      {"reversal 1 jump", "line 1: reversal takes hit, block, getup or off: jump"},
      {"position middle", "line 1: position takes centre, left or right"},
      {"state load 1", "line 1: no state saved as 1"},
      {"state save 3", "line 1: state takes save or load and a state 1 or 2"},
      {"training off", "line 1: training takes on"},
  };
  for (const auto& c : cases) {
    RunnerRig rig;
    ASSERT_EQ(rig.play("training on\n").status, 0);
    const Outcome before = rig.play("dump\nprint Training.Dummy Training.Slot1 Training.Recording\n");
    const Outcome refused = rig.play(c.line);
    EXPECT_EQ(refused.status, 2) << c.line;
    EXPECT_TRUE(refused.err.starts_with(c.message)) << c.line << ": " << refused.err;
    EXPECT_EQ(rig.play("dump\nprint Training.Dummy Training.Slot1 Training.Recording\n").out, before.out) << c.line;
  }
}

// Before `training on` the room's lines are refused and its names unknown: a plain script plays as it always did.
TEST(TrainingRoom, IsOffUntilAScriptTurnsItOn) {
  RunnerRig rig;
  const Outcome refused = rig.play("dummy block\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "line 1: training is off: `training on` comes first\n");
  EXPECT_EQ(rig.play("print Training.Dummy\n").status, 2);
}

}  // namespace
}  // namespace vantorra::testing
