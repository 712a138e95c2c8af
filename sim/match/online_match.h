#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "net/address.h"

namespace vantorra::sim {

// One side of an online match played by the runner.
struct MatchOptions {
  bool hosting = true;
  std::uint16_t port = net::kDefaultPort;  // the host's port
  net::Destination destination;            // the guest's host
  std::string scriptPath;
  std::string checksumsPath;  // where to write every confirmed frame's checksum; empty: nowhere
  std::string recordPath;     // where the match's recording goes; empty: nowhere
  int inputDelay = 2;
  bool portMapping = true;  // the host asks the router to forward its port
  // Through a lobby (ws://HOST:PORT) instead: the host makes a room, the guest joins roomCode's.
  std::string lobbyUrl;
  std::string roomCode;
};

// Plays the script as the local player, one frame every 1/60 s of real time,
// through the session and a UDP transport, in a Qt event loop of its own.
// Prints "confirmed FRAME checksum HEX" for the script's last frame once
// both sides confirmed it, and the session's counters on err. With a
// checksums path it writes "FRAME HEX" there for every frame from 0 to that
// one, as each is confirmed: two sides that agree write the same file. With a
// record path the match's recording is written there as it ends: every frame
// up to that confirmed one (or, when the match ends otherwise, every frame
// confirmed). A host prints first what the router said of its port, in one line.
// Through a lobby, the host prints "room CODE" first, and both sides print
// "path direct" or "path relayed" once ICE chose how the datagrams go.
// The exit status is the match's (match/ending.h); a script or a file that
// cannot be read or written is refused before anything goes on the network.
int playOnline(int argc, char** argv, const MatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantorra::sim
