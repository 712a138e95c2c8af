#include "match/match.h"

#include <variant>

#include "net/udp_transport.h"
#include "net/version.h"
#include "online/protocol.h"
#include "portmap/upnp_gateway.h"

namespace vantorra::match {
namespace {

// "Full" answers a second to a second guest's hellos: a flood of hellos gets no flood back.
constexpr int kMostRefusalsASecond = 10;

// The way to the other machine: UDP, straight to the host's address. Another way (ICE through a lobby)
// is chosen here from the settings; the doors and the rest of the match stay as they are.
std::unique_ptr<net::Transport> udpFor(const Settings& settings) {
  // One byte past the largest packet: a larger datagram is cut, and refused as malformed all the same.
  constexpr std::size_t readSize = online::kLargestPacket + 1;
  if (settings.hosting) return std::make_unique<net::UdpTransport>(settings.port, readSize);
  return std::make_unique<net::UdpTransport>(settings.destination, readSize);
}

}  // namespace

online::Settings sessionSettings(const Settings& settings) {
  online::Settings session;
  session.role = settings.hosting ? online::Role::Host : online::Role::Guest;
  session.nonce = net::randomNonce();
  session.gameVersion = net::gameVersion();
  session.inputDelay = settings.inputDelay;
  session.joinTimeoutMs = kJoinTimeoutMs;
  return session;
}

Match::Match(const Settings& settings) : Match(settings, udpFor(settings)) {}

Match::Match(const Settings& settings, std::unique_ptr<net::Transport> transport)
    : settings_(settings),
      transport_(std::move(transport)),
      session_(std::make_unique<online::Session>(sessionSettings(settings), static_cast<online::Link&>(*this))) {
  clock_.start();
  poller_.setInterval(kPollIntervalMs);
  poller_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&poller_, &QTimer::timeout, &context_, [this] { poll(); });
  transport_->onReadable = [this] {
    if (polling_) poll();
  };
  transport_->onFailed = [this](const std::string& why) {
    if (!started_) end({Outcome::PeerLost, online::EndReason::None, why});
  };
  transport_->onPeerKnown = [this](const net::Peer& host) {
    peer_ = host;
    polling_ = true;
    poller_.start();
    poll();
  };
}

Match::~Match() {
  // Nothing the transport tells reaches a match that is gone.
  transport_->onReadable = nullptr;
  transport_->onFailed = nullptr;
  transport_->onPeerKnown = nullptr;
}

std::optional<Ending> Match::start() {
  if (const auto why = transport_->open()) {
    Ending ending{Outcome::PeerLost, online::EndReason::None, *why};
    ending_ = ending;
    return ending;
  }
  if (settings_.hosting) {
    polling_ = true;
    poller_.start();
    poll();
    mapPort();
  } else {
    // One join timeout, from the first hello's way out: name look-up, handshake and all.
    QTimer::singleShot(static_cast<int>(kJoinTimeoutMs), Qt::PreciseTimer, &context_, [this] {
      if (!started_)
        end({Outcome::PeerLost, online::EndReason::Unreachable,
             "no answer from " + transport_->destinationText() + " within " + std::to_string(kJoinTimeoutMs / 1000) +
                 " s"});
    });
  }
  return std::nullopt;
}

// Asks the router to forward the host's port, on a thread of its own: the match is played meanwhile.
void Match::mapPort() {
  if (!settings_.portMapping) {
    if (onRouter) onRouter(portmap::describe({portmap::Outcome::Kind::Off, settings_.port}));
    return;
  }
  mapping_ = std::make_unique<portmap::PortMapping>(std::make_unique<portmap::UpnpGateway>(), settings_.port);
  QObject::connect(mapping_.get(), &portmap::PortMapping::settled, &context_, [this](const portmap::Outcome& outcome) {
    if (onRouter) onRouter(portmap::describe(outcome));
  });
  QObject::connect(mapping_.get(), &portmap::PortMapping::renewalFailed, &context_, [this](const QString& line) {
    if (onRouterTrouble) onRouterTrouble(line.toStdString());
  });
  mapping_->start();
}

void Match::send(std::span<const std::uint8_t> bytes) {
  if (peer_)
    transport_->send(*peer_, bytes);
  else if (replyTo_)
    transport_->send(*replyTo_, bytes);
}

void Match::poll() {
  if (ending_) return;
  session_->poll(nowMs());
  read();
  follow();
}

void Match::read() {
  for (const net::Received& datagram : transport_->receive()) {
    if (ending_) return;
    hear(datagram);
  }
}

void Match::hear(const net::Received& datagram) {
  // A guest's transport brings its host's datagrams only; a host hears everyone, and takes the guest
  // whose hello ended the handshake: from then on it hears no one else.
  if (settings_.hosting && peer_ && datagram.from != *peer_) {
    ++droppedForeign_;
    refuseAsFull(datagram);
    return;
  }
  if (!peer_) replyTo_ = datagram.from;
  session_->datagram(datagram.bytes);
  if (settings_.hosting && !peer_ && session_->state() != online::State::Synchronising) peer_ = datagram.from;
}

void Match::refuseAsFull(const net::Received& datagram) {
  const online::ReadResult read = online::read(datagram.bytes);
  if (!read.ok()) return;
  const auto* hello = std::get_if<online::Hello>(&read.packet());
  if (!hello) return;
  const std::int64_t second = nowMs() / 1000;
  if (second != refusalSecond_) {
    refusalSecond_ = second;
    refusalsThisSecond_ = 0;
  }
  if (refusalsThisSecond_ >= kMostRefusalsASecond) return;
  ++refusalsThisSecond_;
  ++refusedFull_;
  online::Refusal refusal;
  refusal.guestNonce = hello->guestNonce;
  refusal.reason = online::RefusalReason::HostFull;
  refusal.gameVersion = net::gameVersion();
  transport_->send(datagram.from, online::write(refusal));
}

void Match::frame(const online::Input& input) {
  if (ending_) return;
  session_->frame(input);
  recordConfirmed();
  follow();
}

void Match::standStill() {
  if (ending_) return;
  session_->standStill();
  recordConfirmed();
  follow();
}

void Match::recordConfirmed() {
  for (const online::ConfirmedFrame& confirmed : session_->takeConfirmed()) {
    if (onConfirmed) onConfirmed(confirmed);
    if (!settings_.recordBefore || confirmed.frame < *settings_.recordBefore) recording_.add(confirmed);
  }
}

void Match::follow() {
  switch (session_->state()) {
    case online::State::Synchronising: return;
    case online::State::Ended: return end(endingOf(session_->endReason()));
    default: break;
  }
  if (started_) return;
  started_ = true;
  if (onStarted) onStarted();
}

void Match::leave() {
  if (session_->state() != online::State::Ended) session_->leave();
}

void Match::stop() {
  leave();
  end({Outcome::Stopped, online::EndReason::LocalExit, "stopped by a signal"});
}

void Match::end(Ending ending) {
  if (ending_) return;
  recordConfirmed();
  ending_ = ending;
  polling_ = false;
  poller_.stop();
  // The match is over: its port goes back to the router.
  mapping_.reset();
  if (onEnded) onEnded(*ending_);
}

}  // namespace vantorra::match
