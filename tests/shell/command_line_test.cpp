/*
 * Checks readCommandLine, which turns the program's arguments into either a run configuration
 * (zoom, replay and dump file names, online hosting or joining, training) or an ending with an
 * exit status and text. Each test prepends the program name, as a process receives it, and
 * inspects the returned CommandLine. When run is set the program goes on. When it is not,
 * exitStatus is 0 for help and version text on standard output, and 2 for a usage error on
 * standard error. Most checks are tables, so each new option adds rows rather than code.
 */
#include "shell/options/command_line.h"

#include <gtest/gtest.h>

namespace vantorra::shell::testing {
namespace {

// One row of the table. An empty printed text matches any stream, since every string contains the
// empty one.
struct Case {
  QStringList arguments;  // after the program's name
  bool runs;
  int status;
  // Compared only when the program runs; nullopt is what a run without --scale must carry.
  std::optional<int> zoom;
  const char* printed;  // part of standard output or, when not running, of standard error
};

// Several rows reuse --help to look for different lines of the one usage text, because each row
// checks a single piece of text.
TEST(CommandLine, RunsWithTheGivenZoomOrEndsWithTheRightStatusAndText) {
  // The --scale rows show both the '--scale N' and '--scale=N' forms, and that only whole numbers
  // from 1 to 4 are taken. Zero, five, fractions and words each end with status 2 and the rejected
  // text quoted back.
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
      {{"--help"}, false, 0, std::nullopt, "--join <HOST[:PORT]>"},
      {{"--help"}, false, 0, std::nullopt, "Either key set"},
      {{"--host", "0"}, false, 2, std::nullopt, "--host takes a port from 1 to 65535."},
      {{"--host", "7501", "7502"}, false, 2, std::nullopt, "unexpected argument '7502'."},
      {{"--join"}, false, 2, std::nullopt, "Missing value after '--join'."},
      {{"--join", "192.0.2.1:99999"}, false, 2, std::nullopt, "--join: the port is a number from 1 to 65535"},
      {{"--host", "--join", "192.0.2.1"}, false, 2, std::nullopt, "--host and --join exclude each other."},
      {{"--join", "192.0.2.1", "--replay", "a.sim"}, false, 2, std::nullopt, "--replay goes without --host"},
      {{"--help"}, false, 0, std::nullopt, "--no-port-mapping"},
      {{"--no-port-mapping"}, false, 2, std::nullopt, "--no-port-mapping goes with --host"},
      {{"--join", "192.0.2.1", "--no-port-mapping"}, false, 2, std::nullopt, "--no-port-mapping goes with --host"},
      {{"--hold-at", "300"}, false, 2, std::nullopt, "--hold-at goes with --host or --join"},
      {{"--host", "--hold-at", "0"}, false, 2, std::nullopt, "--hold-at takes a frame from 1 to 2000000000, not '0'."},
      {{"--join", "192.0.2.1", "--hold-at", "5x"}, false, 2, std::nullopt, "--hold-at takes a frame from 1"},
      {{"--help"}, false, 0, std::nullopt, "--hold-at <FRAME>"},
      {{"--training"}, true, 0, std::nullopt, ""},
      {{"--help"}, false, 0, std::nullopt, "--training"},
  };
  for (const Case& c : cases) {
    // The joined arguments label each failing check, so the failing row can be found.
    const QString shown = c.arguments.join(' ');
    // The program name goes first because the rows list only what follows it.
    const CommandLine result = readCommandLine(QStringList{QStringLiteral("vantorra")} + c.arguments);
    EXPECT_EQ(result.run.has_value(), c.runs) << qPrintable(shown);
    EXPECT_EQ(result.exitStatus, c.status) << qPrintable(shown);
    if (result.run) {
      EXPECT_EQ(result.run->zoom, c.zoom) << qPrintable(shown);
    }
    // Standard output is checked for a running program or a zero status, and standard error
    // otherwise. For example, '--scale 0' ends with status 2, so its message is looked for in
    // error.
    const QString& text = c.runs || c.status == 0 ? result.output : result.error;
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << qPrintable(shown) << ": " << qPrintable(text);
    // Every usage error leaves standard output empty and ends standard error with the same pointer
    // to --help.
    if (c.status == 2) {
      EXPECT_TRUE(result.output.isEmpty()) << qPrintable(shown);
      EXPECT_TRUE(result.error.endsWith(QStringLiteral("Try 'vantorra --help' for the options.\n")));
    }
  }
}

// --replay and the --dump-at-result=FILE form carry their names into the run next to --scale. A
// bare program name leaves both names empty.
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

// Each row gives the whole OnlineOptions expected, in the order hosting flag, hosting port, join
// address, port mapping, hold frame. A join without a port uses net::kDefaultPort, a bracketed
// address loses its brackets, and --no-port-mapping or --hold-at may come before or after --host
// or --join.
TEST(CommandLine, HostsOnTheDefaultPortOrTheOneGivenAndJoinsAHost) {
  const struct {
    QStringList arguments;
    OnlineOptions online;
  } cases[] = {
      {{"--host"}, {true, net::kDefaultPort, {}}},
      {{"--host", "7501"}, {true, 7501, {}}},
      {{"--scale", "2", "--host", "65535"}, {true, 65535, {}}},
      {{"--host", "--no-port-mapping"}, {true, net::kDefaultPort, {}, false}},
      {{"--no-port-mapping", "--host", "7501"}, {true, 7501, {}, false}},
      {{"--join", "192.0.2.1"}, {false, net::kDefaultPort, {"192.0.2.1", net::kDefaultPort}}},
      {{"--join=game.example.org:7502"}, {false, net::kDefaultPort, {"game.example.org", 7502}}},
      {{"--join", "[2001:db8::1]:7503"}, {false, net::kDefaultPort, {"2001:db8::1", 7503}}},
      {{"--host", "--hold-at", "300"}, {true, net::kDefaultPort, {}, true, 300}},
      {{"--hold-at", "2000000000", "--join", "192.0.2.1"},
       {false, net::kDefaultPort, {"192.0.2.1", net::kDefaultPort}, true, 2'000'000'000}},
  };
  for (const auto& c : cases) {
    const CommandLine result = readCommandLine(QStringList{QStringLiteral("vantorra")} + c.arguments);
    ASSERT_TRUE(result.run.has_value()) << qPrintable(c.arguments.join(' ')) << qPrintable(result.error);
    EXPECT_EQ(result.run->online, c.online) << qPrintable(c.arguments.join(' '));
  }
  // Without --host or --join there are no online options at all, not a default set.
  EXPECT_EQ(readCommandLine({"vantorra"}).run->online, std::nullopt);
}

// --training sets only a flag on the run and keeps the program running; without it the flag is
// off.
TEST(CommandLine, TrainingOpensTheTrainingRoomOnlyWhenAskedFor) {
  EXPECT_TRUE(readCommandLine({QStringLiteral("vantorra"), QStringLiteral("--training")}).run->training);
  EXPECT_FALSE(
      readCommandLine({QStringLiteral("vantorra"), QStringLiteral("--scale"), QStringLiteral("2")}).run->training);
}

}  // namespace
}  // namespace vantorra::shell::testing
