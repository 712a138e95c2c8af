/*
 * Entry point of the simulator: main picks a mode from argv[1], which is help, soak, frame data,
 * host or join, or lobby, and otherwise plays a script from a file or standard input through
 * Runner. Each mode checks its own options, and a refused command line prints the reason and the
 * usage to standard error and returns 2. soakCommand and matchCommand fill SoakOptions and
 * MatchOptions and hand them to soak and playOnline, whose outcome becomes the exit status.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "script/echo.h"
#include "script/numbers.h"
#include "script/script_file.h"
#include "sim/match/lobby_command.h"
#include "sim/match/online_match.h"
#include "sim/runner.h"
#include "sim/soak.h"
#include "training/frame_data.h"

namespace {

// The same text goes to lobbyCommand, so every mode's refusal shows the full usage.
constexpr const char* kUsage =
    "usage: vantorra-sim [FILE]  (plays a script, or standard input, against the game on a virtual clock)\n"
    "       vantorra-sim --soak ROUNDS [--seed S] [--step MS|frame]\n"
    "       vantorra-sim --frame-data (every move's frame data, worked out in the game, as CSV)\n"
    "       vantorra-sim --host PORT SCRIPT [--checksums FILE] [--record FILE] [--no-port-mapping]\n"
    "                    (an online match: asks the router to forward PORT, waits for a guest, plays Player 1)\n"
    "       vantorra-sim --join HOST:PORT SCRIPT [--checksums FILE] [--record FILE] (joins a host, plays Player 2)\n"
    "       vantorra-sim --lobby ws://HOST:PORT --host-room SCRIPT [--checksums FILE] [--record FILE]\n"
    "                    (makes a room on the lobby, prints its code, plays Player 1 with whoever joins)\n"
    "       vantorra-sim --lobby ws://HOST:PORT --join-room CODE SCRIPT [--checksums FILE] [--record FILE]\n";

// --soak ROUNDS [--seed S] [--step MS|frame]: computer against computer.
int soakCommand(int argc, char** argv) {
  vantorra::sim::SoakOptions options;
  auto fail = [](const std::string& message) {
    std::cerr << "vantorra-sim: " << message << '\n' << kUsage;
    return 2;
  };
  // With no argv[2], parseWhole is given an empty text; the count must lie between 1 and
  // 1000000000.
  const auto rounds = vantorra::script::parseWhole(argc > 2 ? argv[2] : "", 1, 1'000'000'000);
  if (!rounds) return fail("--soak takes a number of rounds from 1 to 1000000000");
  options.rounds = *rounds;
  // Options come in pairs from argv[3]; an option last on the line with no value is refused, and a
  // repeated one overwrites the earlier value.
  for (int i = 3; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return fail(std::string(option) + " needs a value");
    const std::string_view value = argv[i + 1];
    if (option == "--seed") {
      // The upper bound is the largest signed 64-bit value, so the cast to unsigned never wraps.
      const auto seed = vantorra::script::parseWhole(value, 0, 9'223'372'036'854'775'807);
      if (!seed) return fail("--seed takes a whole number from 0 to 9223372036854775807: " + std::string(value));
      options.seed = static_cast<std::uint64_t>(*seed);
    } else if (option == "--step") {
      // "frame" leaves ms empty and the step becomes one frame's units; anything else must be 1 to
      // 1000 milliseconds.
      const auto ms = value == "frame" ? std::optional<long long>{} : vantorra::script::parseWhole(value, 1, 1000);
      if (value != "frame" && !ms)
        return fail("--step takes frame or milliseconds from 1 to 1000: " + std::string(value));
      options.step = ms ? vantorra::stage::milliseconds(*ms) : vantorra::stage::kUnitsPerFrame;
    } else {
      return fail("unknown option: " + std::string(option));
    }
  }
  const vantorra::sim::SoakReport report = vantorra::sim::soak(options);
  vantorra::sim::printReport(report, std::cout);
  // A report that is not clean gives exit status 1, which tells it apart from a refused command
  // line.
  return report.clean() ? 0 : 1;
}

// --host PORT SCRIPT [--checksums FILE] [--record FILE] [--no-port-mapping], --join HOST:PORT SCRIPT
// [--checksums FILE] [--record FILE]: one side of an online match.
int matchCommand(int argc, char** argv) {
  auto fail = [](const std::string& message) {
    std::cerr << "vantorra-sim: " << message << '\n' << kUsage;
    return 2;
  };
  const std::string_view option = argv[1];
  vantorra::sim::MatchOptions options;
  // main calls this only for --host or --join, so a false hosting means --join.
  options.hosting = option == "--host";
  // --no-port-mapping may come anywhere after --host.
  std::vector<char*> words(argv + 2, argv + argc);
  const auto noMapping = std::find(words.begin(), words.end(), std::string_view("--no-port-mapping"));
  if (noMapping != words.end()) {
    if (!options.hosting) return fail("--no-port-mapping goes with --host: a guest asks its router for nothing");
    options.portMapping = false;
    // Only the first --no-port-mapping is removed; a second one is later refused as an unknown
    // option.
    words.erase(noMapping);
  }
  if (words.size() < 2)
    return fail(std::string(option) + " takes " + (option == "--host" ? "PORT" : "HOST:PORT") + " and SCRIPT");
  // Each file option once, with its one file name.
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string_view name = words[i];
    if (name != "--checksums" && name != "--record") {
      // A stray word where an option should be follows a file option, so it is read as that option
      // given more than one name: "--record a b" refuses --record.
      if (i > 2) return fail(std::string(words[i - 2]) + " takes one file name, once");
      return fail("unknown option: " + vantorra::script::echoed(words[i]));
    }
    std::string& path = name == "--checksums" ? options.checksumsPath : options.recordPath;
    // An empty name is refused, and so is a second use of the same option, since its path is
    // already set.
    if (i + 1 >= words.size() || words[i + 1][0] == '\0' || !path.empty())
      return fail(std::string(name) + " takes one file name, once");
    path = words[i + 1];
  }
  options.scriptPath = words[1];
  if (options.hosting) {
    const auto port = vantorra::net::parsePort(words[0]);
    if (!port) return fail("--host takes a port from 1 to 65535: " + vantorra::script::echoed(words[0]));
    options.port = *port;
  } else {
    auto destination = vantorra::net::parseDestination(words[0], true);
    // The result holds either the reason the address was refused or the Destination.
    if (const auto* why = std::get_if<std::string>(&destination)) return fail("--join: " + *why);
    options.destination = std::get<vantorra::net::Destination>(destination);
  }
  return vantorra::sim::playOnline(argc, argv, options, std::cout, std::cerr);
}

}  // namespace

// vantorra-sim [FILE]: plays a script against the game on a virtual clock.
// vantorra-sim --soak ROUNDS: plays the computer against itself, round after round.
// vantorra-sim --frame-data: prints every move's frame data as CSV.
// vantorra-sim --host PORT SCRIPT / --join HOST:PORT SCRIPT: one side of an online match.
int main(int argc, char** argv) {
  // Help is given only when the flag stands alone.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--soak") == 0) return soakCommand(argc, argv);
  // With anything after it, --frame-data is not taken here and falls to the usage below.
  if (argc == 2 && std::strcmp(argv[1], "--frame-data") == 0) {
    std::cout << vantorra::training::frameDataCsv(vantorra::training::computeFrameData());
    return 0;
  }
  if (argc >= 2 && (std::strcmp(argv[1], "--host") == 0 || std::strcmp(argv[1], "--join") == 0))
    return matchCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--lobby") == 0)
    return vantorra::sim::lobbyCommand(argc, argv, kUsage, std::cout, std::cerr);
  // A single non-mode word is a script file name; two or more such words are refused.
  if (argc > 2) {
    std::cerr << kUsage;
    return 2;
  }
  vantorra::sim::Runner runner(std::cout, std::cerr);
  // With no arguments the script is read from standard input.
  if (argc == 1) return runner.run(std::cin);
  std::ifstream file;
  // openScriptFile returns a reason only when the file cannot be opened.
  if (const auto why = vantorra::script::openScriptFile(argv[1], file)) {
    std::cerr << vantorra::script::cannotRead(argv[1], *why) << '\n';
    return 2;
  }
  const int status = runner.run(file);
  // A read error during the run reports the file and returns 2 in place of the runner's status.
  if (file.bad()) {
    std::cerr << vantorra::script::cannotReadAll(argv[1], std::strerror(errno)) << '\n';
    return 2;
  }
  return status;
}
