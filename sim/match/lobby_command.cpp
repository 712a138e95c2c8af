/*
 * Turns a --lobby command line into MatchOptions and plays it with playOnline. The words are read
 * in a fixed order: the lobby URL, --host-room or --join-room, the room code when joining, the
 * script, then pairs of file options. Any word out of place refuses the line with status 2, and
 * port mapping is switched off whatever the line says.
 */
#include "sim/match/lobby_command.h"

#include <QString>
#include <string>
#include <string_view>

#include "net/lobby_client.h"
#include "script/echo.h"
#include "sim/match/online_match.h"

namespace vantorra::sim {

int lobbyCommand(int argc, char** argv, const char* usage, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& message) {
    err << "vantorra-sim: " << message << '\n' << usage;
    return 2;  // a command line refused, as every door of the runner does
  };
  MatchOptions options;
  // Five words is the least a line can hold: the program, --lobby, the URL, the door and either a
  // script or a code.
  if (argc < 5) return fail("--lobby takes ws://HOST:PORT, then --host-room SCRIPT or --join-room CODE SCRIPT");
  options.lobbyUrl = argv[2];
  // Only the scheme is checked here; host and port are left to the lobby client.
  if (!options.lobbyUrl.starts_with("ws://") && !options.lobbyUrl.starts_with("wss://"))
    return fail("--lobby takes ws://HOST:PORT: " + script::echoed(argv[2]));
  const std::string_view door = argv[3];
  int next = 4;
  if (door == "--host-room") {
    options.hosting = true;
  } else if (door == "--join-room") {
    options.hosting = false;
    // Codes are read aloud and typed: small letters are taken as capitals.
    const QString code = QString::fromUtf8(argv[4]).toUpper();
    if (!net::LobbyClient::validCode(code))
      return fail("--join-room takes a room code of 6 letters and digits: " + script::echoed(argv[4]));
    options.roomCode = code.toStdString();
    // When joining, the script follows the code, one word later.
    next = 5;
  } else {
    return fail("--lobby goes with --host-room SCRIPT or --join-room CODE SCRIPT");
  }
  // --join-room with a code but no script is refused here.
  if (next >= argc) return fail(std::string(door) + " needs a SCRIPT");
  options.scriptPath = argv[next++];
  // Each file option once, with its one file name.
  for (; next < argc; next += 2) {
    const std::string_view name = argv[next];
    // Unlike the host and join command, any stray word is reported as an unknown option.
    if (name != "--checksums" && name != "--record") return fail("unknown option: " + script::echoed(argv[next]));
    std::string& path = name == "--checksums" ? options.checksumsPath : options.recordPath;
    if (next + 1 >= argc || argv[next + 1][0] == '\0' || !path.empty())
      return fail(std::string(name) + " takes one file name, once");
    path = argv[next + 1];
  }
  // Port mapping is never asked for on the lobby path, whatever else the line holds.
  options.portMapping = false;
  return playOnline(argc, argv, options, out, err);
}

}  // namespace vantorra::sim
