/*
 * Checks the script command layer, where parse turns a text line into either a Command or a
 * Malformed carrying a message, written turns a Command back into its line, and wordOf gives a
 * command's leading word. The first test drives all three over one table, so each row must both
 * parse to its command and be written as its exact line. The others check how blanks are skipped
 * and which message a bad line gets first, including the "line N: " prefix atLine adds.
 */
#include "script/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorra::script {
namespace {

// On Malformed this records a non-fatal failure naming the line and message, then returns Blank,
// so the caller's EXPECT still runs and fails on the comparison instead of std::get throwing.
Command parsed(const std::string& text) {
  auto result = parse(text);
  if (const auto* malformed = std::get_if<Malformed>(&result)) {
    ADD_FAILURE() << text << ": " << malformed->message;
    return Blank{};
  }
  return std::get<Command>(result);
}

// Every command written as a line reads back as the same command.
TEST(ScriptCommand, EveryCommandIsWrittenAsALineThatReadsBackTheSame) {
  struct Case {
    Command command;
    std::string line;
  };
  // The rows pin the edges: kLongestWaitMs is written as 1000000000 and kMostFrames as 60000000,
  // the same bounds the range messages below name. The value 0.1 + 0.2 is written as
  // 0.30000000000000004, so rnd needs enough digits to read back the same double. An Expect with
  // an empty value is written with no trailing space.
  const std::vector<Case> cases{
      {Blank{}, ""},
      {Wait{1400}, "wait 1400"},
      {Wait{kLongestWaitMs}, "wait 1000000000"},
      {Frames{0}, "frames 0"},
      {Frames{kMostFrames}, "frames 60000000"},
      {Step{}, "step frame"},
      {Step{7}, "step 7"},
      {KeyDown{37}, "keydown 37"},
      {KeyUp{65535}, "keyup 65535"},
      {Key{0}, "key 0"},
      {Click{"HumanHuman"}, "click HumanHuman"},
      {Click{"Title.HelpButton"}, "click Title.HelpButton"},
      {Rnd{{0.25, 0, 0.1 + 0.2, 0.999999999999}}, "rnd 0.25 0 0.30000000000000004 0.999999999999"},
      {Set{"Player1healthInt", "-5"}, "set Player1healthInt -5"},
      {Pose{"FightScreen.Player1", "Title.Boom3"}, "pose FightScreen.Player1 Title.Boom3"},
      {Expect{"Player1CPUButton.Caption", "Player 1 CPU"}, "expect Player1CPUButton.Caption Player 1 CPU"},
      {Expect{"WinLabel.Caption", ""}, "expect WinLabel.Caption"},
      {Print{{"TimeLimit", "AtMessageBox.time"}}, "print TimeLimit AtMessageBox.time"},
      {Save{"start"}, "save start"},
      {Restore{"start"}, "restore start"},
      {Dump{}, "dump"},
      {Acknowledge{}, "acknowledge"},
      {Acknowledge{Acknowledge::When::Later}, "acknowledge later"},
      {Acknowledge{Acknowledge::When::AtOnce}, "acknowledge at-once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(written(c.command), c.line);
    EXPECT_EQ(parsed(c.line), c.command);
    // For a line with no space, find gives npos and substr keeps the whole line, so "dump" stays
    // "dump" and Blank's word is "".
    EXPECT_EQ(wordOf(c.command), c.line.substr(0, c.line.find(' ')));
  }
}

TEST(ScriptCommand, BlanksAroundWordsAreSkippedAndAnExpectKeepsItsValueWhole) {
  EXPECT_EQ(parsed(" \t wait \t 1400  "), Command{Wait{1400}});
  // Only the blanks around words are dropped: the doubled spaces inside "Player  1  CPU" stay,
  // while the trailing space and tab go.
  EXPECT_EQ(parsed("expect  Player1CPUButton.Caption   Player  1  CPU \t "),
            (Command{Expect{"Player1CPUButton.Caption", "Player  1  CPU"}}));
  EXPECT_EQ(parsed("expect WinLabel.Caption   "), (Command{Expect{"WinLabel.Caption", ""}}));
  // A tab separates rnd numbers just as a space does.
  EXPECT_EQ(parsed("rnd 0.5\t0.25"), (Command{Rnd{{0.5, 0.25}}}));
}

// The first thing wrong in a line, as the message tells it.
TEST(ScriptCommand, AMalformedLineIsRefusedWithWhatIsWrongFirst) {
  // The command word and the acknowledge choices must match exactly, so "Wait" and "Later" are
  // refused. Bytes that cannot be printed are shown as \xNN. A long word is cut to its first 40
  // bytes with the full length after it: 50 'w's give 40 'w's and "... (50 bytes)".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"launch", "unknown command: launch"},
      {"Wait 5", "unknown command: Wait"},
      {"wait", "wait takes 1 argument(s)"},
      {"wait 1 x", "wait takes 1 argument(s)"},
      {"wait -1", "not a whole number from 0 to 1000000000: -1"},
      {"wait 1000000001", "not a whole number from 0 to 1000000000: 1000000001"},
      {"wait +5", "not a whole number from 0 to 1000000000: +5"},
      {"frames 1.5", "not a whole number from 0 to 60000000: 1.5"},
      {"step 0", "not a whole number from 1 to 1000000: 0"},
      {"step frames", "not a whole number from 1 to 1000000: frames"},
      {"keydown 65536", "not a whole number from 0 to 65535: 65536"},
      {"key 65 66", "key takes 1 argument(s)"},
      {"click", "click takes 1 argument(s)"},
      {"rnd", "rnd takes one or more numbers in [0, 1)"},
      {"rnd 0.5 1.0", "not a number in [0, 1): 1.0"},
      {"rnd nan", "not a number in [0, 1): nan"},
      {"set Player1healthInt", "set takes 2 argument(s)"},
      {"pose Player1", "pose takes 2 argument(s)"},
      {"expect", "expect takes a name and a value"},
      {"print", "print takes one or more names"},
      {"save a b", "save takes 1 argument(s)"},
      {"restore", "restore takes 1 argument(s)"},
      {"dump all", "dump takes 0 argument(s)"},
      {"acknowledge soon", "acknowledge takes nothing, later or at-once: soon"},
      {"acknowledge Later", "acknowledge takes nothing, later or at-once: Later"},
      {"acknowledge later now", "acknowledge takes 1 argument(s)"},
      {"wait \x01\x7F", "not a whole number from 0 to 1000000000: \\x01\\x7F"},
      {std::string(50, 'w'), "unknown command: " + std::string(40, 'w') + "... (50 bytes)"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const auto result = parse(line);
    ASSERT_TRUE(std::holds_alternative<Malformed>(result));
    EXPECT_EQ(std::get<Malformed>(result).message, message);
  }
  EXPECT_EQ(atLine(12, "unknown command: launch"), "line 12: unknown command: launch");
}

}  // namespace
}  // namespace vantorra::script
