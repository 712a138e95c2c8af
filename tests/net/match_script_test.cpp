/*
 * Checks readMatchScript, which turns script text into per-frame online input or returns a refusal
 * naming the line. The read helper expects success and returns the script, refusal returns the
 * reason, and keys builds the expected Input. The tests cover how waits become frames, which frame
 * key events join, button clicks, commands refused in an online match, and the per-frame event
 * limit.
 */
#include "sim/match/match_script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantorra::sim {
namespace {

MatchScript read(const std::string& text) {
  std::istringstream in(text);
  auto result = readMatchScript(in);
  // A refusal is recorded as a failure, and std::get below then throws bad_variant_access, which
  // ends the test.
  if (const auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  return std::get<MatchScript>(std::move(result));
}

std::string refusal(const std::string& text) {
  std::istringstream in(text);
  auto result = readMatchScript(in);
  // An empty string here stands for a script that was accepted.
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "";
}

online::Input keys(std::initializer_list<online::Event> events) {
  online::Input input;
  for (const online::Event& e : events) input.add(e);
  return input;
}
constexpr auto Down = online::Event::Kind::KeyDown;
constexpr auto Up = online::Event::Kind::KeyUp;

TEST(MatchScriptTest, KeysGoWithTheFirstFrameThatFollowsThem) {
  // Trace: both keydowns join frame 0, "frames 3" covers frames 0 to 2, keyup 37 joins frame 3,
  // the wait covers frames 3 to 5, and "key 65" becomes a down and an up in frame 6.
  const MatchScript script = read("keydown 37\nkeydown 45\nframes 3\nkeyup 37\nwait 50\nkey 65\n");
  // 3 frames, then 50 ms as 3 frames (a part of a frame counts whole), then one frame for the last key.
  EXPECT_EQ(script.frames(), 7);
  EXPECT_EQ(script.inputAt(0), keys({{Down, 37}, {Down, 45}}));
  EXPECT_TRUE(script.inputAt(1).empty());
  EXPECT_TRUE(script.inputAt(2).empty());
  EXPECT_EQ(script.inputAt(3), keys({{Up, 37}}));
  EXPECT_TRUE(script.inputAt(4).empty());
  // A key line puts its down and its up into the same frame.
  EXPECT_EQ(script.inputAt(6), keys({{Down, 65}, {Up, 65}}));
  EXPECT_TRUE(script.inputAt(7).empty());
  // Frames past the end of the script read as empty input, not as an error.
  EXPECT_TRUE(script.inputAt(1'000'000).empty());
}

TEST(MatchScriptTest, WaitsPassWholeFramesOfASixtiethOfASecond) {
  // A frame is a sixtieth of a second, about 16.7 ms: 16 ms rounds up to one frame, 17 ms to two,
  // and 1000 ms gives exactly 60.
  EXPECT_EQ(read("wait 1000\n").frames(), 60);
  EXPECT_EQ(read("wait 16\n").frames(), 1);
  EXPECT_EQ(read("wait 17\n").frames(), 2);
  EXPECT_EQ(read("wait 0\nframes 0\n").frames(), 0);
  // The step line, a comment and a blank line add no frames.
  EXPECT_EQ(read("step 5\nframes 2\n# a comment\n\n").frames(), 2);
}

TEST(MatchScriptTest, ClicksAreTheMatchButtons) {
  // Script button names are not always the Button names: this test expects HumanHuman to set
  // Fight.
  const MatchScript script = read("click Player1CPUButton\nclick HumanHuman\nframes 1\n");
  EXPECT_TRUE(script.inputAt(0).clicked(online::Button::Player1CPU));
  EXPECT_TRUE(script.inputAt(0).clicked(online::Button::Fight));
  EXPECT_NE(refusal("click Player1Health\n").find("line 1: no button"), std::string::npos);
}

TEST(MatchScriptTest, LinesThatWouldReachIntoTheGameAreRefused) {
  for (const char* line : {"set Player1.Left 5", "rnd 0.5", "expect Player1.Left 5", "print Player1.Left", "dump",
                           "save a", "restore a", "pose Player1Image Player2Image"}) {
    const std::string why = refusal(std::string("frames 1\n") + line + "\n");
    EXPECT_TRUE(why.starts_with("line 2: ")) << line << ": " << why;
    EXPECT_NE(why.find("no part in an online match"), std::string::npos) << why;
  }
  // A key that is not a number is refused too, under the same line prefix.
  EXPECT_TRUE(refusal("keydown x\n").starts_with("line 1: ")) << refusal("keydown x\n");
}

TEST(MatchScriptTest, EventsPastWhatAFrameHoldsAreDroppedAndCounted) {
  std::string text;
  // Every keydown comes before any frames line, so all of them fall into frame 0, which keeps
  // kMostEvents and counts the 3 extra as dropped.
  for (int i = 0; i < online::Input::kMostEvents + 3; ++i) text += "keydown " + std::to_string(37 + i % 4) + "\n";
  const MatchScript script = read(text);
  EXPECT_EQ(script.frames(), 1);
  EXPECT_EQ(script.inputAt(0).count, online::Input::kMostEvents);
  EXPECT_EQ(script.inputAt(0).dropped, 3);
}

}  // namespace
}  // namespace vantorra::sim
