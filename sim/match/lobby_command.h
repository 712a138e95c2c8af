#pragma once

#include <ostream>

namespace vantorra::sim {

// vantorra-sim --lobby ws://HOST:PORT --host-room SCRIPT [--checksums FILE] [--record FILE]
// vantorra-sim --lobby ws://HOST:PORT --join-room CODE SCRIPT [--checksums FILE] [--record FILE]
// One side of an online match whose two players found each other through the
// lobby. A bad command line is status 2, with the one line why and the usage.
int lobbyCommand(int argc, char** argv, const char* usage, std::ostream& out, std::ostream& err);

}  // namespace vantorra::sim
