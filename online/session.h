#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "online/desync_watch.h"
#include "online/endpoint.h"
#include "online/events.h"
#include "online/input.h"
#include "online/input_timeline.h"
#include "online/protocol.h"
#include "online/rollback_ring.h"
#include "online/session_types.h"
#include "online/time_sync.h"
#include "stage/snapshot.h"

namespace vantorra::online {

// One online match as a state machine with no clock, socket or window of its
// own. The host (the window or the runner) feeds it datagrams, the real time
// and one local input per 1/60 s frame, and paints game() after each frame.
// Both machines play a fresh game launched at frame 0 with the same inputs at
// the same frames; the other player's input, until it arrives, is predicted
// as "nothing new happened", and a wrong prediction is rolled back.
//
// The session drives its parts: the endpoint (the handshake and the link),
// the input timeline, the rollback ring, the desync watch and the time sync.
class Session {
 public:
  using EventKind = SessionEventKind;
  using Event = SessionEvent;

  static constexpr int kMostPredictedFrames = 8;
  static constexpr int kChecksumInterval = DesyncWatch::kInterval;  // confirmed frames between checksums
  static constexpr std::int64_t kResendMs = Endpoint::kResendMs;
  static constexpr std::int64_t kKeepAliveMs = Endpoint::kKeepAliveMs;
  static constexpr std::int64_t kQualityMs = TimeSync::kQualityMs;
  static constexpr std::int64_t kInterruptedMs = Endpoint::kInterruptedMs;
  static constexpr std::int64_t kSilentMs = Endpoint::kSilentMs;

  Session(Settings settings, Link& link);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // A datagram from the peer's address. Anything malformed, of another
  // session or out of place is dropped and counted; nothing throws.
  void datagram(std::span<const std::uint8_t> bytes);
  // A datagram from an address other than the peer's, once the peer is
  // known: nothing of it reaches the match; a second guest's hello is
  // answered through Link::answerStranger (the host is full).
  void stranger(std::span<const std::uint8_t> bytes) { endpoint_.stranger(bytes); }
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

  State state() const { return endpoint_.state(); }
  EndReason endReason() const { return endpoint_.endReason(); }
  Role role() const { return settings_.role; }
  Player localPlayer() const { return settings_.role == Role::Host ? Player::One : Player::Two; }
  // The other side's game version when it refused us for a mismatch.
  const std::string& peerGameVersion() const { return endpoint_.peerGameVersion(); }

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

  // Events since the last call, oldest first. Synchronised when the match
  // starts; Interrupted and Resumed as packets stop and come again; Desync
  // when the checksums differ; PeerLeft when the match ends for any reason but
  // the local player's leaving (after a Desync, with the reason Desync);
  // WaitRecommended when this side gives up frames to let the other catch up
  // (frame() gives them up itself: the event tells why the game stood still).
  std::vector<Event> takeEvents() { return events_.take(); }

  const Counters& counters() const { return counters_; }
  const LinkQuality& quality() const { return timeSync_.quality(); }
  const std::optional<DesyncReport>& desync() const { return desync_; }

 private:
  void start();
  void end(EndReason reason);
  void receive(const Packet& packet);
  void sendChecksumAgain();
  void reportDesync(const DesyncWatch::Mismatch& mismatch);
  void simulate(std::int64_t frame);
  void rollBack();
  void confirmFrames();
  bool playing() const { return endpoint_.playing(); }

  Settings settings_;
  // The game of a match needs no window: results are read from the stage, and
  // Exit never reaches the game (it ends the match).
  stage::QuietPlatform platform_;
  std::unique_ptr<game::Game> game_;
  Counters counters_;
  EventQueue events_;
  Endpoint endpoint_;
  InputTimeline timeline_;
  RollbackRing ring_;
  DesyncWatch watch_;
  TimeSync timeSync_;
  std::int64_t current_ = 0;
  std::int64_t confirmedReported_ = 0;
  int framesToSkip_ = 0;
  bool waitingForPeer_ = false;
  bool localAcknowledgementGiven_ = false;
  std::vector<ConfirmedFrame> confirmed_;
  std::optional<DesyncReport> desync_;
};

}  // namespace vantorra::online
