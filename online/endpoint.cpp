/*
 * Runs one side's handshake, packet filtering, loss counting and liveness timers over a Link.
 * poll() drives time: a synchronising guest resends hellos until a welcome, a refusal or the join
 * timeout, while a playing side turns Interrupted after kInterruptedMs of silence and ends after
 * kSilentMs. receive() passes handshake packets to handshake() and admits the rest only when they
 * carry the session nonce, the XOR of the host's and guest's nonces fixed when the session opens.
 * Outgoing packets are written into one reused buffer.
 */
#include "online/endpoint.h"

#include <algorithm>
#include <variant>

namespace vantorra::online {

Endpoint::Endpoint(const Settings& settings, Link& link, Counters& counters, EventQueue& events)
    : settings_(settings), link_(link), counters_(counters), events_(events) {
  // The guest sends its own nonce in every hello; the host learns guestNonce_ from the hello it
  // accepts.
  if (settings_.role == Role::Guest) guestNonce_ = settings_.nonce;
}

void Endpoint::send(const Packet& packet) {
  write(packet, buffer_);
  link_.send(buffer_);
  counters_.bytesSent += static_cast<std::int64_t>(buffer_.size());
  ++counters_.packetsSent;
  // now_ is the time of the last poll(), and lastSentMs_ decides when poll() next asks for a
  // keep-alive.
  lastSentMs_ = now_;
}

void Endpoint::sendInputs(const InputTimeline& timeline, std::int64_t currentFrame) {
  const std::int64_t scheduled = timeline.localScheduled();
  // Sends from the peer's acknowledgement up to the scheduled frame, capped to the newest
  // kMostInputsAPacket frames. Example: peerAck_ 100 and scheduled 110 sends frames 100 to 109
  // with firstFrame 100; when the peer holds every scheduled frame, from equals scheduled and a
  // keep-alive goes instead.
  const std::int64_t from = std::max(peerAck_, scheduled - kMostInputsAPacket);
  // ack tells the peer how many of its frames we hold; it and the frame number are cut to 32 bits
  // on the wire.
  const auto ack = static_cast<std::uint32_t>(timeline.remoteReceived());
  const auto frameNow = static_cast<std::uint32_t>(currentFrame);
  if (from >= scheduled) {
    send(KeepAlive{nextHeader(), ack, frameNow});
    return;
  }
  Inputs packet{nextHeader(), ack, frameNow, static_cast<std::uint32_t>(from), {}};
  for (std::int64_t f = from; f < scheduled; ++f) packet.inputs.push_back(timeline.local(f));
  send(packet);
}

void Endpoint::sendGoodbye() {
  // Sent a few times over: nothing comes back to say it arrived.
  for (int i = 0; i < 3; ++i) send(Goodbye{nextHeader()});
}

// A second close keeps the first reason and pushes no second event; a local exit pushes no
// PeerLeft at all.
void Endpoint::close(EndReason reason) {
  if (state_ == State::Ended) return;
  state_ = State::Ended;
  endReason_ = reason;
  if (reason != EndReason::LocalExit) events_.push({SessionEventKind::PeerLeft, reason, 0});
}

void Endpoint::heard(std::uint32_t ack, std::uint32_t senderFrame, std::int64_t localScheduled) {
  // The ack is clamped to what we have scheduled, and both values only grow, so a late or
  // reordered packet cannot move them back.
  peerAck_ = std::max(peerAck_, std::min<std::int64_t>(ack, localScheduled));
  peerFrame_ = std::max<std::int64_t>(peerFrame_, senderFrame);
}

// ---- the handshake -------------------------------------------------------

void Endpoint::open() {
  // Both sides reach the same nonce: the host XORs its own with the guest's from the hello, the
  // guest its own with the host's from the welcome.
  const std::uint64_t hostNonce = settings_.role == Role::Host ? settings_.nonce : hostNonce_;
  sessionNonce_ = hostNonce ^ guestNonce_;
  // The silence clock starts at opening, so poll() does not count the handshake as silence.
  lastReceivedMs_ = now_;
  state_ = State::Running;
  events_.push({SessionEventKind::Synchronised, EndReason::None, 0});
}

void Endpoint::handshake(const Packet& packet, Arrival& arrival) {
  if (const auto* hello = std::get_if<Hello>(&packet); hello && settings_.role == Role::Host) {
    // A mismatched version is refused in any state and changes nothing.
    if (hello->protocol != kProtocolVersion || hello->gameVersion != settings_.gameVersion) {
      send(Refusal{hello->guestNonce, RefusalReason::VersionMismatch, kProtocolVersion, settings_.gameVersion});
      return;
    }
    // The first acceptable hello opens the session with that guest; a later hello with the same
    // nonce only gets the welcome again, and one with another nonce is refused as HostFull.
    if (state_ == State::Synchronising) {
      guestNonce_ = hello->guestNonce;
      open();
      arrival.opened = true;
    } else if (hello->guestNonce != guestNonce_) {
      send(Refusal{hello->guestNonce, RefusalReason::HostFull, kProtocolVersion, settings_.gameVersion});
      return;
    }
    // A welcome again for a guest whose welcome went astray.
    send(Welcome{kProtocolVersion, settings_.nonce, guestNonce_});
    return;
  }
  // The guest heeds answers only while synchronising and only those carrying its own nonce.
  if (settings_.role == Role::Guest && state_ == State::Synchronising) {
    if (const auto* welcome = std::get_if<Welcome>(&packet); welcome && welcome->guestNonce == guestNonce_) {
      if (welcome->protocol != kProtocolVersion) {
        close(EndReason::VersionMismatch);
        return;
      }
      hostNonce_ = welcome->hostNonce;
      open();
      arrival.opened = true;
      return;
    }
    if (const auto* refusal = std::get_if<Refusal>(&packet); refusal && refusal->guestNonce == guestNonce_) {
      peerGameVersion_ = refusal->gameVersion;
      // Any refusal reason other than HostFull ends the match as a version mismatch.
      close(refusal->reason == RefusalReason::HostFull ? EndReason::HostFull : EndReason::VersionMismatch);
      return;
    }
  }
  ++counters_.droppedWrongNonce;  // a handshake that is not ours, or out of place
}

// ---- receiving -----------------------------------------------------------

Endpoint::Arrival Endpoint::receive(std::span<const std::uint8_t> bytes) {
  Arrival arrival;
  if (state_ == State::Ended) return arrival;
  // The result is kept in read_ because Arrival::packet points into it; the pointer holds only
  // until the next receive().
  read_ = read(bytes);
  if (!read_.ok()) {
    ++counters_.droppedMalformed;
    return arrival;
  }
  const Packet& packet = read_.packet();
  if (std::holds_alternative<Hello>(packet) || std::holds_alternative<Welcome>(packet) ||
      std::holds_alternative<Refusal>(packet)) {
    handshake(packet, arrival);
    return arrival;
  }
  // A packet kind with no header yields a default header, which must still match sessionNonce_ to
  // pass.
  const SessionHeader header = std::visit(
      [](const auto& p) -> SessionHeader {
        if constexpr (requires { p.header; }) {
          return p.header;
        } else {
          return {};
        }
      },
      packet);
  // Before the session opens only handshakes get through; after, only packets carrying this
  // session's nonce.
  if (state_ == State::Synchronising || header.nonce != sessionNonce_) {
    ++counters_.droppedWrongNonce;
    return arrival;
  }
  noteSequence(header.sequence);
  ++counters_.packetsReceived;
  lastReceivedMs_ = now_;
  // Any accepted packet ends an interruption.
  if (state_ == State::Interrupted) {
    state_ = State::Running;
    events_.push({SessionEventKind::Resumed, EndReason::None, 0});
  }
  arrival.packet = &packet;
  return arrival;
}

void Endpoint::stranger(std::span<const std::uint8_t> bytes) {
  // Only the host answers strangers, and only their hellos; anything else is ignored uncounted.
  if (settings_.role != Role::Host) return;
  const ReadResult result = read(bytes);
  const auto* hello = result.ok() ? std::get_if<Hello>(&result.packet()) : nullptr;
  if (hello == nullptr) return;
  // Refusals are rationed per whole second of now_, the count resetting when the second changes.
  const std::int64_t second = now_ / 1000;
  if (second != answeredSecond_) {
    answeredSecond_ = second;
    answeredThisSecond_ = 0;
  }
  if (answeredThisSecond_ >= kMostStrangersAnsweredASecond) return;
  ++answeredThisSecond_;
  std::vector<std::uint8_t> answer;
  write(Refusal{hello->guestNonce, RefusalReason::HostFull, kProtocolVersion, settings_.gameVersion}, answer);
  // A separate buffer and answerStranger are used, so buffer_, the counters and the sequence
  // numbers of the session stay untouched.
  link_.answerStranger(answer);
}

void Endpoint::noteSequence(std::uint32_t sequence) {
  // Bit k of sequenceWindow_ marks largestSequence_ - k as received. With largest 10, sequence 13
  // shifts the window by 3 and sets bit 0; 11 arriving afterwards sets bit 2. A first packet, or a
  // jump of 64 or more, clears the window.
  if (!sequenceSeen_ || sequence > largestSequence_) {
    const std::uint32_t shift = sequenceSeen_ ? sequence - largestSequence_ : 64;
    sequenceWindow_ = shift >= 64 ? 0 : sequenceWindow_ << shift;
    sequenceWindow_ |= 1;
    largestSequence_ = sequence;
    sequenceSeen_ = true;
    ++uniqueReceived_;
  } else {
    const std::uint32_t back = largestSequence_ - sequence;
    // Duplicates and sequences 64 or more behind are not counted again.
    if (back < 64 && !(sequenceWindow_ & (std::uint64_t{1} << back))) {
      sequenceWindow_ |= std::uint64_t{1} << back;
      ++uniqueReceived_;
    }
  }
  // Lost is every sequence from 0 to the largest minus those counted unique: largest 9 with 8
  // unique gives 2 lost, as nextHeader() numbers from 0.
  counters_.packetsLost = std::max<std::int64_t>(0, std::int64_t{largestSequence_} + 1 - uniqueReceived_);
}

// ---- time ----------------------------------------------------------------

bool Endpoint::poll(std::int64_t nowMs) {
  now_ = nowMs;
  // The first poll fixes the start of the join timeout.
  if (startedMs_ < 0) startedMs_ = nowMs;
  if (state_ == State::Ended) return false;
  if (state_ == State::Synchronising) {
    // A waiting host has no timeout of its own.
    if (settings_.role != Role::Guest) return false;
    if (nowMs - startedMs_ >= settings_.joinTimeoutMs) {
      close(EndReason::Unreachable);
      return false;
    }
    // lastHelloMs_ at -1 sends a hello on the first poll, then one every kResendMs.
    if (lastHelloMs_ < 0 || nowMs - lastHelloMs_ >= kResendMs) {
      send(Hello{kProtocolVersion, guestNonce_, settings_.gameVersion});
      lastHelloMs_ = nowMs;
    }
    return false;
  }
  const std::int64_t silence = nowMs - lastReceivedMs_;
  // Goodbyes go out first so the peer learns at once that the match ended.
  if (silence >= kSilentMs) {
    sendGoodbye();
    close(EndReason::PeerSilent);
    return false;
  }
  if (silence >= kInterruptedMs && state_ == State::Running) {
    state_ = State::Interrupted;
    events_.push({SessionEventKind::Interrupted, EndReason::None, 0});
  }
  // True in Running and Interrupted alike, once kKeepAliveMs have passed since the last send.
  return nowMs - lastSentMs_ >= kKeepAliveMs;
}

}  // namespace vantorra::online
