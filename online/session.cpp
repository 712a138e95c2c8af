/*
 * Runs one online match over a link as a state machine fed by datagrams, poll times and local
 * frames, with all its state kept in Impl. A handshake joins both sides' nonces into a session
 * nonce, and every later packet must carry it. Each frame schedules the local input inputDelay
 * frames ahead and simulates with the peer's input, or with an empty prediction when it is not
 * known yet. When a late peer input shows the prediction was wrong, the game is replayed from a
 * saved snapshot. Confirmed frames are recorded, and every kChecksumInterval frames they are
 * checksummed so both sides can find games that diverge.
 */
#include "online/session.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "game/readable.h"

namespace vantorra::online {

namespace {

// rollBack and checksumAt refuse frames this far back, because their slot in the snapshot ring has
// been written over.
constexpr int kSnapshotsKept = 64;  // far more than a rollback's depth: checksums and dumps read them too
// receive(Inputs) takes peer input only below current_ + 64, so a new input never lands in a slot
// whose frame a kept snapshot may still replay.
constexpr int kInputsKept = 128;    // from the oldest snapshot kept to as far as a peer may run ahead
// Turns half the round trip into frames: a 100 ms round trip gives 50 / 16.67, which is 3 frames.
constexpr double kMsPerFrame = 1000.0 / 60.0;

// The input without the events whose bits are set.
Input without(const Input& input, std::uint16_t events) {
  // An empty mask returns the input as it is and skips the copy.
  if (events == 0) return input;
  Input kept;
  kept.acknowledged = input.acknowledged;
  // Bit i stands for input.events[i]: with count 3 and mask 0b010, events 0 and 2 are kept.
  for (int i = 0; i < input.count; ++i) {
    if (!(events & (1u << i))) kept.add(input.events[i]);
  }
  return kept;
}

// Builds a throwaway game, launches it, then restores the snapshot over it, so the dump shows the
// snapshot and the live game is never touched.
std::string dumpOf(const stage::Snapshot& snapshot) {
  stage::QuietPlatform platform;
  game::Game scratch(platform);
  scratch.launch();
  scratch.stage().restore(snapshot);
  const game::PlatformLog log;
  return game::Readable(scratch, log).dump();
}

}  // namespace

// Frame-indexed arrays are rings addressed by frame modulo kSnapshotsKept or kInputsKept.
struct Session::Impl {
  // What a frame's simulation keeps beside the stage: which players have
  // acknowledged the waiting result. Rolled back with the snapshots.
  struct Acknowledgements {
    // Index 0 is player one and index 1 is player two, as simulate fills them.
    std::array<bool, 2> given{};
  };

  // The game of a match needs no window: results are read from the stage, and
  // Exit never reaches the game (it ends the match).
  stage::QuietPlatform platform;

  std::array<stage::Snapshot, kSnapshotsKept> snapshots;  // the game at the start of each frame
  // saveFrame stores these beside each snapshot, so rollBack gets back acknowledgements that match
  // the restored stage.
  std::array<Acknowledgements, kSnapshotsKept> acknowledgementsAt;
  Acknowledgements acknowledgements;  // now
  // Both rings hold inputs already mapped by toPlayerKeys.
  std::array<Input, kInputsKept> localInputs;
  std::array<Input, kInputsKept> remoteInputs;
  std::array<bool, kInputsKept> acknowledgedIn{};  // both acknowledgements completed in that frame
  // Each player's clicks (a bit for each event) that found their button's screen hidden in that frame.
  std::array<std::array<std::uint16_t, 2>, kInputsKept> unheardClicks{};
  std::int64_t localScheduled = 0;  // local inputs are set for the frames before this one
  std::int64_t remoteReceived = 0;  // the peer's inputs are known for the frames before this one
  // Holds -1 when there is none; otherwise it is the earliest past frame whose peer input turned
  // out not to be empty. rollBack consumes it.
  std::int64_t firstMispredicted = -1;
  // The next frame to push into confirmed.
  std::int64_t confirmedReported = 0;
  Input pendingLocal;  // what the local player did while this side waited
  // Set when the local player acknowledges a waiting result, and cleared once no result waits. It
  // lets waitingForPeerAcknowledgement answer before the acknowledgement's frame is simulated.
  bool localAcknowledgementGiven = false;

  std::uint64_t hostNonce = 0;  // the guest learns it from the welcome
  std::uint64_t guestNonce = 0;
  // start sets this to host nonce XOR guest nonce, and every session packet header carries it.
  std::uint64_t sessionNonce = 0;
  // Our outgoing counter; nextHeader hands out each value once.
  std::uint32_t sequence = 0;
  // How many of our inputs the peer says it has, capped at localScheduled. sendInputs resends from
  // here.
  std::int64_t peerAck = 0;
  // The newest frame the peer reported standing at.
  std::int64_t peerFrame = 0;

  std::int64_t now = 0;
  // Set by the first poll; the guest's join timeout counts from it.
  std::int64_t startedMs = -1;
  std::int64_t lastHelloMs = -1;
  std::int64_t lastReceivedMs = 0;
  std::int64_t lastSentMs = 0;
  std::int64_t lastQualityMs = 0;
  // Starts far back so the first skip is not held back by the once-a-second limit.
  std::int64_t lastSkipMs = -1'000'000;
  int framesToSkip = 0;

  // The peer's sequence numbers: the largest seen and a window of those below it.
  bool sequenceSeen = false;
  std::uint32_t largestSequence = 0;
  // Bit k marks largestSequence - k as seen.
  std::uint64_t sequenceWindow = 0;
  std::int64_t uniqueReceived = 0;

  // Checksums every kChecksumInterval confirmed frames, until both sides agree on them.
  std::int64_t nextChecksumFrame = kChecksumInterval;
  std::map<std::int64_t, std::uint64_t> localSums;
  std::map<std::int64_t, std::uint64_t> remoteSums;
  // Snapshots behind checksums that are not yet agreed, kept for a desync report; at most 16.
  std::map<std::int64_t, stage::Snapshot> unagreed;
  std::int64_t lastAgreedFrame = -1;
  stage::Snapshot lastAgreed;

  std::vector<ConfirmedFrame> confirmed;
  // Reused for every packet that is written.
  std::vector<std::uint8_t> buffer;
};

// The sentence shown for why a match ended; None gives empty text.
std::string_view describe(EndReason reason) {
  switch (reason) {
    case EndReason::None: return "";
    case EndReason::LocalExit: return "You left the match";
    case EndReason::PeerExit: return "The other player left the match";
    case EndReason::PeerSilent: return "The other player is gone: nothing came for 5 seconds";
    case EndReason::Desync: return "The two games no longer agree; the match is saved for a bug report";
    case EndReason::VersionMismatch: return "The other machine plays another version of the game";
    case EndReason::HostFull: return "The host already plays with someone else";
    case EndReason::Unreachable: return "No answer from the host";
  }
  // Reached only for a value outside the named reasons.
  return "";
}

Session::Session(Settings settings, Link& link)
    : impl_(std::make_unique<Impl>()),
      settings_(std::move(settings)),
      link_(link),
      game_(std::make_unique<game::Game>(impl_->platform)) {
  // The input delay is held between 0 and 4 frames.
  settings_.inputDelay = std::clamp(settings_.inputDelay, 0, 4);
  // A guest knows its own nonce from the settings; the host learns the guest's from a hello.
  if (settings_.role == Role::Guest) impl_->guestNonce = settings_.nonce;
}

Session::~Session() = default;

// ---- sending -------------------------------------------------------------

namespace {

// Returns the current sequence number and then counts it up, so each packet gets a new number.
SessionHeader nextHeader(std::uint64_t nonce, std::uint32_t& sequence) { return {nonce, sequence++}; }

}  // namespace

// Stamps lastSentMs, so poll's keep-alive timer restarts after any packet.
void Session::sendPacket(const Packet& packet) {
  write(packet, impl_->buffer);
  link_.send(impl_->buffer);
  counters_.bytesSent += static_cast<std::int64_t>(impl_->buffer.size());
  ++counters_.packetsSent;
  impl_->lastSentMs = impl_->now;
}

void Session::sendInputs() {
  Impl& m = *impl_;
  // Resends every input the peer has not acknowledged, but at most kMostInputsAPacket of the
  // newest. With peerAck 10 and localScheduled 14 it sends frames 10 to 13.
  const std::int64_t from = std::max(m.peerAck, m.localScheduled - kMostInputsAPacket);
  const auto ack = static_cast<std::uint32_t>(m.remoteReceived);
  const auto frameNow = static_cast<std::uint32_t>(current_);
  // With nothing left to send, a keep-alive still carries our ack and frame.
  if (from >= m.localScheduled) {
    sendPacket(KeepAlive{nextHeader(m.sessionNonce, m.sequence), ack, frameNow});
    return;
  }
  Inputs packet{nextHeader(m.sessionNonce, m.sequence), ack, frameNow, static_cast<std::uint32_t>(from), {}};
  for (std::int64_t f = from; f < m.localScheduled; ++f) packet.inputs.push_back(m.localInputs[f % kInputsKept]);
  sendPacket(packet);
}

void Session::sendGoodbye() {
  // Sent a few times over: nothing comes back to say it arrived.
  for (int i = 0; i < 3; ++i) sendPacket(Goodbye{nextHeader(impl_->sessionNonce, impl_->sequence)});
}

void Session::end(EndReason reason) {
  // Only the first reason sticks; later calls do nothing.
  if (state_ == State::Ended) return;
  state_ = State::Ended;
  endReason_ = reason;
}

// ---- the handshake -------------------------------------------------------

void Session::start() {
  Impl& m = *impl_;
  const std::uint64_t hostNonce = settings_.role == Role::Host ? settings_.nonce : m.hostNonce;
  m.sessionNonce = hostNonce ^ m.guestNonce;
  game_->launch();
  // The frame 0 snapshot lets a rollback reach back to the very start.
  game_->stage().save(m.snapshots[0]);
  m.acknowledgementsAt[0] = {};
  // Silence and quality timers count from the start of the match.
  m.lastReceivedMs = m.now;
  m.lastQualityMs = m.now;
  state_ = State::Running;
}

void Session::handshake(const Packet& packet) {
  Impl& m = *impl_;
  if (const auto* hello = std::get_if<Hello>(&packet); hello && settings_.role == Role::Host) {
    // A different protocol or game version is refused before any state changes.
    if (hello->protocol != kProtocolVersion || hello->gameVersion != settings_.gameVersion) {
      sendPacket(Refusal{hello->guestNonce, RefusalReason::VersionMismatch, kProtocolVersion, settings_.gameVersion});
      return;
    }
    // The first fitting hello starts the match.
    if (state_ == State::Synchronising) {
      m.guestNonce = hello->guestNonce;
      start();
    } else if (hello->guestNonce != m.guestNonce || state_ == State::Ended) {
      sendPacket(Refusal{hello->guestNonce, RefusalReason::HostFull, kProtocolVersion, settings_.gameVersion});
      return;
    }
    // A welcome again for a guest whose welcome went astray.
    sendPacket(Welcome{kProtocolVersion, settings_.nonce, m.guestNonce});
    return;
  }
  // The guest acts only while it is synchronising, and only on replies that carry its own nonce.
  if (settings_.role == Role::Guest && state_ == State::Synchronising) {
    if (const auto* welcome = std::get_if<Welcome>(&packet); welcome && welcome->guestNonce == m.guestNonce) {
      if (welcome->protocol != kProtocolVersion) {
        end(EndReason::VersionMismatch);
        return;
      }
      m.hostNonce = welcome->hostNonce;
      start();
      return;
    }
    if (const auto* refusal = std::get_if<Refusal>(&packet); refusal && refusal->guestNonce == m.guestNonce) {
      peerGameVersion_ = refusal->gameVersion;
      // Any refusal other than HostFull is reported as a version mismatch.
      end(refusal->reason == RefusalReason::HostFull ? EndReason::HostFull : EndReason::VersionMismatch);
      return;
    }
  }
  ++counters_.droppedWrongNonce;  // a handshake that is not ours, or out of place
}

// ---- receiving -----------------------------------------------------------

void Session::datagram(std::span<const std::uint8_t> bytes) {
  if (state_ == State::Ended) return;
  const ReadResult result = read(bytes);
  if (!result.ok()) {
    ++counters_.droppedMalformed;
    return;
  }
  const Packet& packet = result.packet();
  // Handshake packets have no session header and bypass the nonce check.
  if (std::holds_alternative<Hello>(packet) || std::holds_alternative<Welcome>(packet) ||
      std::holds_alternative<Refusal>(packet)) {
    handshake(packet);
    return;
  }
  const SessionHeader header = std::visit(
      [](const auto& p) -> SessionHeader {
        // A packet type without a header yields a default header.
        if constexpr (requires { p.header; }) {
          return p.header;
        } else {
          return {};
        }
      },
      packet);
  // Session packets are dropped until the match has started, and whenever the nonce differs.
  if (state_ == State::Synchronising || header.nonce != impl_->sessionNonce) {
    ++counters_.droppedWrongNonce;
    return;
  }
  noteSequence(header.sequence);
  ++counters_.packetsReceived;
  impl_->lastReceivedMs = impl_->now;
  // Any valid session packet ends an interruption.
  if (state_ == State::Interrupted) state_ = State::Running;
  std::visit([this](const auto& p) { receive(p); }, packet);
}

void Session::noteSequence(std::uint32_t sequence) {
  Impl& m = *impl_;
  // Say the largest is 10 and 12 arrives: the window shifts by 2 and bit 0 is set. If 11 comes
  // later, back is 1 and bit 1 is still clear, so it counts as unique. A repeat finds its bit set
  // and is ignored, and anything 64 or more behind is ignored too.
  if (!m.sequenceSeen || sequence > m.largestSequence) {
    // The first packet clears the whole window.
    const std::uint32_t shift = m.sequenceSeen ? sequence - m.largestSequence : 64;
    m.sequenceWindow = shift >= 64 ? 0 : m.sequenceWindow << shift;
    m.sequenceWindow |= 1;
    m.largestSequence = sequence;
    m.sequenceSeen = true;
    ++m.uniqueReceived;
  } else {
    const std::uint32_t back = m.largestSequence - sequence;
    if (back < 64 && !(m.sequenceWindow & (std::uint64_t{1} << back))) {
      m.sequenceWindow |= std::uint64_t{1} << back;
      ++m.uniqueReceived;
    }
  }
  // Counts from sequence 0: if the largest is 12 and 12 unique packets came, 1 is counted lost.
  counters_.packetsLost = std::max<std::int64_t>(0, std::int64_t{m.largestSequence} + 1 - m.uniqueReceived);
}

void Session::notePeer(std::uint32_t ack, std::uint32_t senderFrame) {
  Impl& m = *impl_;
  // Both values only grow, so reordered packets never move them back. The ack cannot exceed what
  // we have scheduled.
  m.peerAck = std::max(m.peerAck, std::min<std::int64_t>(ack, m.localScheduled));
  m.peerFrame = std::max<std::int64_t>(m.peerFrame, senderFrame);
}

void Session::receive(const Inputs& packet) {
  Impl& m = *impl_;
  notePeer(packet.ack, packet.senderFrame);
  const Player remote = localPlayer() == Player::One ? Player::Two : Player::One;
  // Only inputs that follow on from remoteReceived are stored. With remoteReceived 20 and
  // firstFrame 18 carrying five inputs, 18 and 19 are skipped and 20 to 22 are stored.
  for (std::size_t i = 0; i < packet.inputs.size(); ++i) {
    const std::int64_t f = std::int64_t{packet.firstFrame} + static_cast<std::int64_t>(i);
    if (f < m.remoteReceived) continue;          // known already
    if (f > m.remoteReceived) break;             // a gap: a later packet repeats it
    if (f >= current_ + kInputsKept / 2) break;  // further ahead than any peer can run
    const Input input = toPlayerKeys(remote, packet.inputs[i]);
    // The peer's Exit ends the match and is never stored.
    if (input.clicked(Button::Exit)) {
      end(EndReason::PeerExit);
      return;
    }
    m.remoteInputs[f % kInputsKept] = input;
    ++m.remoteReceived;
    // The prediction was that nothing new happened.
    if (f < current_ && !(input == Input{}) && (m.firstMispredicted < 0 || f < m.firstMispredicted)) {
      m.firstMispredicted = f;
    }
  }
}

void Session::receive(const KeepAlive& packet) { notePeer(packet.ack, packet.senderFrame); }

void Session::receive(const Quality& packet) {
  Impl& m = *impl_;
  // Echoes the peer's timestamp so the peer can measure the round trip.
  sendPacket(QualityReply{nextHeader(m.sessionNonce, m.sequence), packet.sentAtMs});
  quality_.remoteFrameAdvantage = packet.frameAdvantage;
  quality_.remotePacketsLost = packet.packetsLost;
  // The side that runs ahead gives up one frame, at most once a second, until both are even.
  const int lead = (quality_.localFrameAdvantage - quality_.remoteFrameAdvantage) / 2;
  if (lead >= 1 && m.now - m.lastSkipMs >= 1000) {
    m.framesToSkip = 1;
    m.lastSkipMs = m.now;
  }
}

void Session::receive(const QualityReply& packet) {
  // Unsigned 32-bit subtraction still works after the timestamp wraps. Results of 60 s or more are
  // discarded.
  const auto elapsed = static_cast<std::uint32_t>(static_cast<std::uint32_t>(impl_->now) - packet.sentAtMs);
  if (elapsed < 60'000) quality_.roundTripMs = static_cast<int>(elapsed);
}

void Session::receive(const Checksum& packet) {
  Impl& m = *impl_;
  const std::int64_t f = packet.frame;
  // Frames off the interval, and frames at or before the last agreement, are ignored.
  if (f % kChecksumInterval != 0 || f <= m.lastAgreedFrame) return;
  m.remoteSums[f] = packet.checksum;
  while (m.remoteSums.size() > 16) m.remoteSums.erase(m.remoteSums.begin());
  compareChecksums(f);
}

void Session::receive(const Goodbye&) { end(EndReason::PeerExit); }

void Session::receive(const Desync& packet) {
  Impl& m = *impl_;
  // Uses our own sum for the frame while it is still kept; otherwise it uses the value the peer
  // says it received.
  const auto local = m.localSums.find(packet.frame);
  reportDesync(packet.frame, local == m.localSums.end() ? packet.receivedChecksum : local->second,
               packet.senderChecksum);
}

// handshake() takes these before dispatch, so they do nothing here.
void Session::receive(const Hello&) {}
void Session::receive(const Welcome&) {}
void Session::receive(const Refusal&) {}

// ---- checksums -----------------------------------------------------------

void Session::compareChecksums(std::int64_t f) {
  Impl& m = *impl_;
  const auto local = m.localSums.find(f);
  const auto remote = m.remoteSums.find(f);
  // Both sums must be known before anything is decided.
  if (local == m.localSums.end() || remote == m.remoteSums.end()) return;
  if (local->second != remote->second) {
    reportDesync(f, local->second, remote->second);
    return;
  }
  // Agreement keeps that snapshot as the last agreed one and drops everything at or before it from
  // all three maps.
  m.lastAgreedFrame = f;
  m.lastAgreed = m.unagreed.at(f);
  m.localSums.erase(m.localSums.begin(), m.localSums.upper_bound(f));
  m.remoteSums.erase(m.remoteSums.begin(), m.remoteSums.upper_bound(f));
  m.unagreed.erase(m.unagreed.begin(), m.unagreed.upper_bound(f));
}

void Session::reportDesync(std::int64_t f, std::uint64_t local, std::uint64_t remote) {
  Impl& m = *impl_;
  if (state_ == State::Ended) return;
  DesyncReport report;
  report.lastAgreedFrame = m.lastAgreedFrame;
  // Snapshots and dumps are added only when they are still kept.
  if (m.lastAgreedFrame >= 0) {
    report.lastAgreed = m.lastAgreed;
    report.lastAgreedDump = dumpOf(m.lastAgreed);
  }
  report.firstDifferingFrame = f;
  if (const auto kept = m.unagreed.find(f); kept != m.unagreed.end()) {
    report.firstDiffering = kept->second;
    report.firstDifferingDump = dumpOf(kept->second);
  }
  report.localChecksum = local;
  report.remoteChecksum = remote;
  desync_ = std::move(report);
  // Sent three times, since nothing confirms that it arrived.
  for (int i = 0; i < 3; ++i) {
    sendPacket(Desync{nextHeader(m.sessionNonce, m.sequence), static_cast<std::uint32_t>(f), local, remote});
  }
  end(EndReason::Desync);
}

// ---- time ----------------------------------------------------------------

void Session::poll(std::int64_t nowMs) {
  Impl& m = *impl_;
  m.now = nowMs;
  if (m.startedMs < 0) m.startedMs = nowMs;
  if (state_ == State::Ended) return;
  if (state_ == State::Synchronising) {
    // The host waits for hellos and sends nothing on its own.
    if (settings_.role != Role::Guest) return;
    if (nowMs - m.startedMs >= settings_.joinTimeoutMs) {
      end(EndReason::Unreachable);
      return;
    }
    // The guest repeats its hello every kResendMs until an answer or the timeout.
    if (m.lastHelloMs < 0 || nowMs - m.lastHelloMs >= kResendMs) {
      sendPacket(Hello{kProtocolVersion, m.guestNonce, settings_.gameVersion});
      m.lastHelloMs = nowMs;
    }
    return;
  }
  const std::int64_t silence = nowMs - m.lastReceivedMs;
  if (silence >= kSilentMs) {
    sendGoodbye();
    end(EndReason::PeerSilent);
    return;
  }
  // datagram() sets the state back to Running when a packet comes.
  if (silence >= kInterruptedMs) state_ = State::Interrupted;
  // Keep-alives go out only after kKeepAliveMs with nothing sent.
  if (nowMs - m.lastSentMs >= kKeepAliveMs) {
    sendInputs();
    // The newest checksum the peer has not agreed on goes again: the first may have been lost.
    if (!m.localSums.empty()) {
      const auto& [f, sum] = *m.localSums.rbegin();
      sendPacket(Checksum{nextHeader(m.sessionNonce, m.sequence), static_cast<std::uint32_t>(f), sum});
    }
  }
  if (nowMs - m.lastQualityMs >= kQualityMs) {
    m.lastQualityMs = nowMs;
    // The peer's estimated frame now: with peerFrame 300 and a 100 ms round trip, 300 + 3 = 303.
    // At current 306 the advantage is 3.
    const double peerNow = static_cast<double>(m.peerFrame) + quality_.roundTripMs / 2.0 / kMsPerFrame;
    quality_.localFrameAdvantage = std::clamp(static_cast<int>(static_cast<double>(current_) - peerNow), -128, 127);
    sendPacket(Quality{nextHeader(m.sessionNonce, m.sequence), static_cast<std::uint32_t>(nowMs),
                       static_cast<std::uint16_t>(std::clamp(quality_.roundTripMs, 0, 65535)),
                       static_cast<std::int8_t>(quality_.localFrameAdvantage),
                       static_cast<std::uint32_t>(std::min<std::int64_t>(counters_.packetsLost, 0xFFFFFFFF))});
  }
}

// ---- frames --------------------------------------------------------------

void Session::simulate(std::int64_t f) {
  Impl& m = *impl_;
  stage::Stage& stage = game_->stage();
  const Input& local = m.localInputs[f % kInputsKept];
  // A frame the peer has not sent yet is predicted as an empty input.
  const Input& remote = f < m.remoteReceived ? m.remoteInputs[f % kInputsKept] : Input{};
  const Input& player1 = localPlayer() == Player::One ? local : remote;
  const Input& player2 = localPlayer() == Player::One ? remote : local;
  bool acknowledged = false;
  if (stage.messageWaiting()) {
    // Acknowledgements build up over frames until both players have given one.
    m.acknowledgements.given[0] = m.acknowledgements.given[0] || player1.acknowledged;
    m.acknowledgements.given[1] = m.acknowledgements.given[1] || player2.acknowledged;
    if (m.acknowledgements.given[0] && m.acknowledgements.given[1]) {
      m.acknowledgements = {};
      stage.acknowledge();
      acknowledged = true;
    }
  } else {
    // With no result waiting, partial acknowledgements are dropped.
    m.acknowledgements = {};
  }
  m.acknowledgedIn[f % kInputsKept] = acknowledged;
  std::array<std::uint16_t, 2>& unheard = m.unheardClicks[f % kInputsKept];
  unheard = {};
  for (int player = 0; player < 2; ++player) {
    const Input& input = player == 0 ? player1 : player2;
    for (int i = 0; i < input.count; ++i) {
      const Event& event = input.events[i];
      switch (event.kind) {
        case Event::Kind::KeyDown: stage.keyDown(event.value); break;
        case Event::Kind::KeyUp: stage.keyUp(event.value); break;
        case Event::Kind::Click: {
          // The other player may have left the screen this click was meant for: it does nothing then.
          const std::string_view name = objectName(static_cast<Button>(event.value));
          bool heard = false;
          // The click reaches every visible screen that has this button.
          for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
            auto* button = stage::as<stage::CommandButton>(screen->find(name));
            if (button == nullptr || !screen->visible()) continue;
            stage.click(*button);
            heard = true;
          }
          // Bit i matches events[i], the same rule that without() uses.
          if (!heard) unheard[player] |= static_cast<std::uint16_t>(1u << i);
          break;
        }
      }
    }
  }
  stage.advance(stage::kUnitsPerFrame);
}

// The snapshot of the start of frame f, together with the acknowledgements at that point.
void Session::saveFrame(std::int64_t f) {
  Impl& m = *impl_;
  game_->stage().save(m.snapshots[f % kSnapshotsKept]);
  m.acknowledgementsAt[f % kSnapshotsKept] = m.acknowledgements;
}

void Session::rollBack() {
  Impl& m = *impl_;
  const std::int64_t from = m.firstMispredicted;
  m.firstMispredicted = -1;
  // Nothing is done when no frame was mispredicted, when it is not in the past, or when its
  // snapshot has been written over.
  if (from < 0 || from >= current_ || current_ - from >= kSnapshotsKept) return;
  game_->stage().restore(m.snapshots[from % kSnapshotsKept]);
  m.acknowledgements = m.acknowledgementsAt[from % kSnapshotsKept];
  // With current 50 and from 46, frames 46 to 49 are replayed and 47 to 50 saved again, a depth of
  // 4.
  for (std::int64_t f = from; f < current_; ++f) {
    simulate(f);
    saveFrame(f + 1);
  }
  const std::int64_t depth = current_ - from;
  ++counters_.rollbacks;
  counters_.rolledBackFrames += depth;
  counters_.largestRollback = std::max(counters_.largestRollback, depth);
}

void Session::confirmFrames() {
  Impl& m = *impl_;
  // A frame is final once the peer's input for it is known and it has been played.
  const std::int64_t upTo = confirmedFrame();
  for (; m.confirmedReported < upTo; ++m.confirmedReported) {
    const std::int64_t f = m.confirmedReported;
    const Input& local = m.localInputs[f % kInputsKept];
    const Input& remote = m.remoteInputs[f % kInputsKept];
    const bool host = localPlayer() == Player::One;
    const auto& unheard = m.unheardClicks[f % kInputsKept];
    // Recorded as player one then player two, without the clicks that did nothing.
    m.confirmed.push_back({f, without(host ? local : remote, unheard[0]), without(host ? remote : local, unheard[1]),
                           m.acknowledgedIn[f % kInputsKept]});
  }
  while (m.nextChecksumFrame <= upTo && state_ != State::Ended) {
    const std::int64_t f = m.nextChecksumFrame;
    m.nextChecksumFrame += kChecksumInterval;
    // Frame f is at most current_, so its snapshot is the start of that frame.
    const stage::Snapshot& snapshot = m.snapshots[f % kSnapshotsKept];
    const std::uint64_t sum = stage::checksum(snapshot);
    m.localSums[f] = sum;
    m.unagreed[f] = snapshot;
    // The sum goes together with its snapshot, so compareChecksums never finds a sum that has no
    // snapshot.
    while (m.unagreed.size() > 16) {
      m.localSums.erase(m.unagreed.begin()->first);
      m.unagreed.erase(m.unagreed.begin());
    }
    sendPacket(Checksum{nextHeader(m.sessionNonce, m.sequence), static_cast<std::uint32_t>(f), sum});
    compareChecksums(f);
  }
}

void Session::frame(const Input& local) {
  Impl& m = *impl_;
  if (state_ != State::Running && state_ != State::Interrupted) return;
  counters_.droppedEvents += local.dropped;
  if (local.clicked(Button::Exit)) {
    sendGoodbye();
    end(EndReason::LocalExit);
    return;
  }
  stage::Stage& stage = game_->stage();
  // Notes the acknowledgement at once, before its scheduled frame is played.
  if (local.acknowledged && stage.messageWaiting()) m.localAcknowledgementGiven = true;
  // What the player did waits with the side, and plays in the next frame it can.
  for (int i = 0; i < local.count; ++i) counters_.droppedEvents += m.pendingLocal.add(local.events[i]) ? 0 : 1;
  m.pendingLocal.acknowledged = m.pendingLocal.acknowledged || local.acknowledged;

  // The rollback rewrites the snapshots before confirmFrames checksums them.
  rollBack();
  confirmFrames();
  if (state_ == State::Ended) return;

  // This side stops after predicting kMostPredictedFrames ahead: with remoteReceived 40 and
  // current 48, it waits.
  waitingForPeer_ = current_ >= m.remoteReceived + kMostPredictedFrames;
  if (waitingForPeer_ || m.framesToSkip > 0) {
    // A skip is used up only on a frame spent without waiting.
    if (!waitingForPeer_) --m.framesToSkip;
    ++counters_.framesWaited;
    // Inputs still go out so the peer can move on.
    sendInputs();
    return;
  }
  // Fills every frame up to current + inputDelay. At the first frame with delay 2, frames 0 and 1
  // get empty inputs and frame 2 gets what is pending.
  while (m.localScheduled <= current_ + settings_.inputDelay) {
    Input& scheduled = m.localInputs[m.localScheduled % kInputsKept];
    scheduled = Input{};
    if (m.localScheduled == current_ + settings_.inputDelay) {
      scheduled = toPlayerKeys(localPlayer(), m.pendingLocal);
      scheduled.dropped = 0;
      m.pendingLocal = Input{};
    }
    ++m.localScheduled;
  }
  simulate(current_);
  // Saves the start of the new frame for later rollbacks and checksums.
  ++current_;
  saveFrame(current_);
  confirmFrames();
  if (!stage.messageWaiting()) m.localAcknowledgementGiven = false;
  if (state_ != State::Ended) sendInputs();
}

void Session::standStill() {
  if (state_ != State::Running && state_ != State::Interrupted) return;
  rollBack();
  confirmFrames();
}

void Session::leave() {
  if (state_ == State::Running || state_ == State::Interrupted) sendGoodbye();
  end(EndReason::LocalExit);
}

// remoteReceived can run ahead of current_, so the smaller value is taken.
std::int64_t Session::confirmedFrame() const { return std::min(impl_->remoteReceived, current_); }

// The peer's ack and frame show how far its side is confirmed.
std::int64_t Session::confirmedByBoth() const { return std::min({confirmedFrame(), impl_->peerAck, impl_->peerFrame}); }

bool Session::waitingForPeerAcknowledgement() const {
  const Impl& m = *impl_;
  if (!game_->stage().messageWaiting()) return false;
  const int local = localPlayer() == Player::One ? 0 : 1;
  // Either the early local note or the simulated acknowledgement counts.
  return m.localAcknowledgementGiven || m.acknowledgements.given[local];
}

// Hands over the frames and leaves the list empty.
std::vector<ConfirmedFrame> Session::takeConfirmed() { return std::exchange(impl_->confirmed, {}); }

std::optional<std::uint64_t> Session::checksumAt(std::int64_t frame) const {
  // Only confirmed frames whose snapshot is still within the last kSnapshotsKept.
  if (frame < 0 || frame > confirmedFrame() || frame <= current_ - kSnapshotsKept) return std::nullopt;
  return stage::checksum(impl_->snapshots[frame % kSnapshotsKept]);
}

}  // namespace vantorra::online
