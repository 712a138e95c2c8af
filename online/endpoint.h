#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "online/events.h"
#include "online/input_timeline.h"
#include "online/protocol.h"
#include "online/session_types.h"

namespace vantorra::online {

// This side's end of the link to the other machine: the handshake (the host
// answers hellos with a welcome or a refusal, the guest says hello until it
// is answered), the sequence numbers of the packets it sends and the losses
// among those it receives, how far each side has acknowledged the other's
// inputs, keep-alives, and the peer's silence. The link under it only
// carries bytes: every packet, refusals included, is decided here.
class Endpoint {
 public:
  static constexpr std::int64_t kResendMs = 200;
  static constexpr std::int64_t kKeepAliveMs = 200;
  static constexpr std::int64_t kInterruptedMs = 1000;
  static constexpr std::int64_t kSilentMs = 5000;
  // A flood of strangers' hellos gets no flood back.
  static constexpr int kMostStrangersAnsweredASecond = 10;

  Endpoint(const Settings& settings, Link& link, Counters& counters, EventQueue& events);

  State state() const { return state_; }
  EndReason endReason() const { return endReason_; }
  bool playing() const { return state_ == State::Running || state_ == State::Interrupted; }
  // The other side's game version when it refused us for a mismatch.
  const std::string& peerGameVersion() const { return peerGameVersion_; }
  std::int64_t nowMs() const { return now_; }

  // What a datagram brought to the session.
  struct Arrival {
    bool opened = false;             // the handshake ended with it: the match starts
    const Packet* packet = nullptr;  // a packet of this session for the session to act on
  };
  // A datagram from the peer's address. Malformed ones, those of another
  // session and handshakes out of place are dropped and counted.
  Arrival receive(std::span<const std::uint8_t> bytes);
  // A datagram from an address other than the peer's, once the host plays
  // with a guest: nothing of it reaches the match, but a hello is answered
  // with a refusal (the host is full), at most kMostStrangersAnsweredASecond a second.
  void stranger(std::span<const std::uint8_t> bytes);
  // The real time. Returns true when a keep-alive is due: the session sends its inputs then.
  bool poll(std::int64_t nowMs);

  // The header of the next packet: the session's nonce and the next sequence number.
  SessionHeader nextHeader() { return {sessionNonce_, sequence_++}; }
  void send(const Packet& packet);
  // The local inputs the other side has not acknowledged (at most a packet's
  // worth), or a keep-alive when it has them all.
  void sendInputs(const InputTimeline& timeline, std::int64_t currentFrame);
  void sendGoodbye();
  // What an inputs packet or a keep-alive says of the other side.
  void heard(std::uint32_t ack, std::uint32_t senderFrame, std::int64_t localScheduled);
  // How many of our frames the other side holds, and the frame it last stood at.
  std::int64_t peerAck() const { return peerAck_; }
  std::int64_t peerFrame() const { return peerFrame_; }

  // The match ends: nothing more is sent or received. Said as PeerLeft, but
  // for the local player's own leaving.
  void close(EndReason reason);

 private:
  void open();
  void handshake(const Packet& packet, Arrival& arrival);
  void noteSequence(std::uint32_t sequence);

  Settings settings_;
  Link& link_;
  Counters& counters_;
  EventQueue& events_;
  State state_ = State::Synchronising;
  EndReason endReason_ = EndReason::None;
  std::string peerGameVersion_;

  std::uint64_t hostNonce_ = 0;  // the guest learns it from the welcome
  std::uint64_t guestNonce_ = 0;
  std::uint64_t sessionNonce_ = 0;
  std::uint32_t sequence_ = 0;
  std::int64_t peerAck_ = 0;
  std::int64_t peerFrame_ = 0;

  std::int64_t now_ = 0;
  std::int64_t startedMs_ = -1;
  std::int64_t lastHelloMs_ = -1;
  std::int64_t lastReceivedMs_ = 0;
  std::int64_t lastSentMs_ = 0;

  // The peer's sequence numbers: the largest seen and a window of those below it.
  bool sequenceSeen_ = false;
  std::uint32_t largestSequence_ = 0;
  std::uint64_t sequenceWindow_ = 0;
  std::int64_t uniqueReceived_ = 0;

  std::int64_t answeredSecond_ = -1;
  int answeredThisSecond_ = 0;

  ReadResult read_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace vantorra::online
