#pragma once

// The words the online session and its parts share: who plays, how a match
// stands and ends, what the session counts and what it hands on.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "online/input.h"
#include "stage/snapshot.h"

namespace vantorra::online {

// Where the session's packets go: the transport implements it (a UDP socket
// bound to the peer's address; a fake in the tests).
class Link {
 public:
  virtual ~Link() = default;
  virtual void send(std::span<const std::uint8_t> bytes) = 0;
  // A datagram back to the stranger whose datagram the session was just
  // handed (Session::stranger): a second guest is told the host is full. A
  // link that hears nobody but its peer has no stranger to answer.
  virtual void answerStranger(std::span<const std::uint8_t>) {}
};

// The host waits for a guest and plays Player 1; the guest joins and plays Player 2.
enum class Role : std::uint8_t { Host, Guest };

enum class State : std::uint8_t {
  Synchronising,  // the handshake: the host waits for a guest, the guest for a welcome
  Running,        // the match is played
  Interrupted,    // no packet for 1 s: the match goes on once one arrives
  Ended,          // see endReason(); nothing more is sent or played
};

enum class EndReason : std::uint8_t {
  None,
  LocalExit,        // the local player clicked Exit or left
  PeerExit,         // the other player did
  PeerSilent,       // 5 s without a packet
  Desync,           // the two games' checksums differ at a frame: see desync()
  VersionMismatch,  // the host plays another version of the game or protocol
  HostFull,         // the host already plays with another guest
  Unreachable,      // the guest had no answer within its join time
};
// One line for the player ("The two games no longer agree; the match is saved for a bug report").
std::string_view describe(EndReason reason);

struct Settings {
  Role role = Role::Host;
  std::uint64_t nonce = 0;  // random for each session (from the transport's random device)
  std::string gameVersion;  // printable ASCII, at most 32 characters: both must be equal
  int inputDelay = 2;       // frames between a local input and the frame it plays in, 0-4
  std::int64_t joinTimeoutMs = 10'000;
};

// What a player can read of the match.
struct Counters {
  std::int64_t rollbacks = 0;
  std::int64_t rolledBackFrames = 0;  // the depths of all rollbacks added up
  std::int64_t largestRollback = 0;
  std::int64_t framesWaited = 0;  // calls of frame() that did not move the game on
  std::int64_t bytesSent = 0;
  std::int64_t packetsSent = 0;
  std::int64_t packetsReceived = 0;    // accepted ones
  std::int64_t packetsLost = 0;        // of the peer's, from gaps in their sequence numbers
  std::int64_t droppedWrongNonce = 0;  // a session packet of another session, or a stray handshake
  std::int64_t droppedMalformed = 0;   // refused by the packet reader
  std::int64_t droppedEvents = 0;      // local events past the most a frame's input holds
  double averageRollback() const { return rollbacks == 0 ? 0.0 : double(rolledBackFrames) / double(rollbacks); }
};

struct LinkQuality {
  int roundTripMs = 0;
  int localFrameAdvantage = 0;         // how many frames this side runs ahead of the other
  int remoteFrameAdvantage = 0;        // the same, as the other side last reported it
  std::int64_t remotePacketsLost = 0;  // of ours, as the other side last reported it
};

// Both players' inputs of one frame, once both are certain: what a recording keeps.
// Keys are already the players' own (Player 2's letters, Player 1's arrows);
// a click that found its button's screen hidden (the other player had left
// it first) did nothing and is left out. acknowledged tells that the waiting
// result was acknowledged by both at the start of this frame, before its inputs.
struct ConfirmedFrame {
  std::int64_t frame = 0;
  Input player1;
  Input player2;
  bool acknowledged = false;
};

// What the host writes after a desync: this side's snapshots and readable
// dumps ("Name value" lines) of the last frame both sides agreed on and of the
// first whose checksums differ.
struct DesyncReport {
  std::int64_t lastAgreedFrame = -1;  // -1: no frame was agreed yet
  stage::Snapshot lastAgreed;
  std::string lastAgreedDump;
  std::int64_t firstDifferingFrame = 0;
  stage::Snapshot firstDiffering;
  std::string firstDifferingDump;
  std::uint64_t localChecksum = 0;
  std::uint64_t remoteChecksum = 0;
};

}  // namespace vantorra::online
