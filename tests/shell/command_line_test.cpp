#include "shell/options/command_line.h"

#include <gtest/gtest.h>

namespace vantorra::shell::testing {
namespace {

struct Case {
  QStringList arguments;  // after the program's name
  bool runs;
  int status;
  std::optional<int> zoom;
  const char* printed;  // part of standard output or, when not running, of standard error
};

TEST(CommandLine, RunsWithTheGivenZoomOrEndsWithTheRightStatusAndText) {
  const Case cases[] = {
      {{}, true, 0, std::nullopt, ""},
      {{"--scale", "1"}, true, 0, 1, ""},
      {{"--scale=4"}, true, 0, 4, ""},
      {{"--scale", "3"}, true, 0, 3, ""},
      {{"--help"}, false, 0, std::nullopt, "Usage: vantorra [options]"},
      {{"-h"}, false, 0, std::nullopt, "--scale <N>"},
      {{"--version"}, false, 0, std::nullopt, "vantorra " VANTORRA_VERSION "\n"},
      {{"--fullscreen"}, false, 2, std::nullopt, "vantorra: Unknown option 'fullscreen'."},
      {{"--scale"}, false, 2, std::nullopt, "Missing value after '--scale'."},
      {{"--scale", "0"}, false, 2, std::nullopt, "--scale takes a whole number from 1 to 4, not '0'."},
      {{"--scale", "5"}, false, 2, std::nullopt, "not '5'"},
      {{"--scale", "2.5"}, false, 2, std::nullopt, "not '2.5'"},
      {{"--scale", "two"}, false, 2, std::nullopt, "not 'two'"},
      {{"round2.sim"}, false, 2, std::nullopt, "vantorra: unexpected argument 'round2.sim'."},
  };
  for (const Case& c : cases) {
    const QString shown = c.arguments.join(' ');
    const CommandLine result = readCommandLine(QStringList{QStringLiteral("vantorra")} + c.arguments);
    EXPECT_EQ(result.run.has_value(), c.runs) << qPrintable(shown);
    EXPECT_EQ(result.exitStatus, c.status) << qPrintable(shown);
    if (result.run) {
      EXPECT_EQ(result.run->zoom, c.zoom) << qPrintable(shown);
    }
    const QString& text = c.runs || c.status == 0 ? result.output : result.error;
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << qPrintable(shown) << ": " << qPrintable(text);
    if (c.status == 2) {
      EXPECT_TRUE(result.output.isEmpty()) << qPrintable(shown);
      EXPECT_TRUE(result.error.endsWith(QStringLiteral("Try 'vantorra --help' for the options.\n")));
    }
  }
}

TEST(CommandLine, NamesTheReplayAndTheDumpFiles) {
  const CommandLine result =
      readCommandLine({"vantorra", "--replay", "round.sim", "--dump-at-result=state.txt", "--scale", "2"});
  ASSERT_TRUE(result.run.has_value()) << qPrintable(result.error);
  EXPECT_EQ(result.run->replay, QStringLiteral("round.sim"));
  EXPECT_EQ(result.run->dumpAtResult, QStringLiteral("state.txt"));
  EXPECT_EQ(result.run->zoom, 2);
  const CommandLine plain = readCommandLine({"vantorra"});
  ASSERT_TRUE(plain.run.has_value());
  EXPECT_TRUE(plain.run->replay.isEmpty());
  EXPECT_TRUE(plain.run->dumpAtResult.isEmpty());
}

}  // namespace
}  // namespace vantorra::shell::testing
