#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "online/input.h"
#include "online/protocol.h"
#include "stage/snapshot.h"

namespace vantorra::online {

// Where the session's packets go: the transport implements it (a UDP socket
// bound to the peer's address; a fake in the tests).
class Link {
 public:
  virtual ~Link() = default;
  virtual void send(std::span<const std::uint8_t> bytes) = 0;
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

// One online match as a state machine with no clock, socket or window of its
// own. The host (the window or the runner) feeds it datagrams, the real time
// and one local input per 1/60 s frame, and paints game() after each frame.
// Both machines play a fresh game launched at frame 0 with the same inputs at
// the same frames; the other player's input, until it arrives, is predicted
// as "nothing new happened", and a wrong prediction is rolled back.
class Session {
 public:
  static constexpr int kMostPredictedFrames = 8;
  static constexpr int kChecksumInterval = 30;  // confirmed frames between checksums
  static constexpr std::int64_t kResendMs = 200;
  static constexpr std::int64_t kKeepAliveMs = 200;
  static constexpr std::int64_t kQualityMs = 1000;
  static constexpr std::int64_t kInterruptedMs = 1000;
  static constexpr std::int64_t kSilentMs = 5000;

  Session(Settings settings, Link& link);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // A datagram from the peer's address. Anything malformed, of another
  // session or out of place is dropped and counted; nothing throws.
  void datagram(std::span<const std::uint8_t> bytes);
  // The real time in milliseconds (any start, never going back): handshake
  // resends, keep-alives, quality reports and the peer's silence. Call it
  // often (every frame at least) and before datagram(), which takes its time.
  void poll(std::int64_t nowMs);
  // One 1/60 s frame with what the local player did in it (either key set).
  // Rolls back first if a late input of the other player calls for it, then
  // plays one frame, unless this side must wait for the other.
  void frame(const Input& local);
  // The local player leaves the match (the window closes): a goodbye is sent.
  void leave();
  // Plays no frame, but rolls back what a late input of the other player
  // calls for and confirms what it can: the game stays at the start of the
  // current frame, and once confirmedFrame() reaches it, it is final.
  void standStill();

  State state() const { return state_; }
  EndReason endReason() const { return endReason_; }
  Role role() const { return settings_.role; }
  Player localPlayer() const { return settings_.role == Role::Host ? Player::One : Player::Two; }
  // The other side's game version when it refused us for a mismatch.
  const std::string& peerGameVersion() const { return peerGameVersion_; }

  // The game both machines play: launched when the handshake ends. Paint it
  // after frame(); a result waits while stage().messageWaiting().
  game::Game& game() { return *game_; }
  const game::Game& game() const { return *game_; }

  // Frames played so far (the game stands at the start of this frame).
  std::int64_t currentFrame() const { return current_; }
  // The game at the start of every frame up to this one is final: both inputs known.
  std::int64_t confirmedFrame() const;
  // Confirmed here and known to be confirmed by the other side too.
  std::int64_t confirmedByBoth() const;
  // The last frame() did not move the game on: this side waits for the other's inputs.
  bool waitingForPeer() const { return waitingForPeer_; }
  // A result waits, the local player has acknowledged it, the other not yet.
  bool waitingForPeerAcknowledgement() const;

  // Frames confirmed since the last call, in order, for a recording.
  std::vector<ConfirmedFrame> takeConfirmed();
  // The checksum of the game at the start of a confirmed frame still kept (the last 64).
  std::optional<std::uint64_t> checksumAt(std::int64_t frame) const;

  const Counters& counters() const { return counters_; }
  const LinkQuality& quality() const { return quality_; }
  const std::optional<DesyncReport>& desync() const { return desync_; }

 private:
  void sendPacket(const Packet& packet);
  void sendInputs();
  void sendGoodbye();
  void end(EndReason reason);
  void start();
  void handshake(const Packet& packet);
  void noteSequence(std::uint32_t sequence);
  void notePeer(std::uint32_t ack, std::uint32_t senderFrame);
  void receive(const Hello&);
  void receive(const Welcome&);
  void receive(const Refusal&);
  void receive(const Inputs& packet);
  void receive(const KeepAlive& packet);
  void receive(const Quality& packet);
  void receive(const QualityReply& packet);
  void receive(const Checksum& packet);
  void receive(const Goodbye&);
  void receive(const Desync& packet);
  void compareChecksums(std::int64_t frame);
  void reportDesync(std::int64_t frame, std::uint64_t local, std::uint64_t remote);
  void simulate(std::int64_t frame);
  void saveFrame(std::int64_t frame);
  void rollBack();
  void confirmFrames();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Settings settings_;
  Link& link_;
  State state_ = State::Synchronising;
  EndReason endReason_ = EndReason::None;
  std::string peerGameVersion_;
  std::unique_ptr<game::Game> game_;
  std::int64_t current_ = 0;
  bool waitingForPeer_ = false;
  Counters counters_;
  LinkQuality quality_;
  std::optional<DesyncReport> desync_;
};

}  // namespace vantorra::online
