/*
 * Finds a network path to the other player through the lobby: start hosts or joins a room, and
 * once the lobby reports a match, matched builds an IceTransport from the match's STUN and TURN
 * servers and carries signals both ways through the lobby until pathChosen calls ready. Timers
 * give up on a join that is never matched and on a path never found, and fail reports at most once
 * through failed. After ready, attach hands over a session, which is then polled on a timer with
 * the elapsed clock and fed each datagram received, while send passes the session's datagrams to
 * the transport.
 */
#include "sim/match/lobby_path.h"

#include <QDateTime>
#include <utility>

namespace vantorra::sim {

LobbyPath::LobbyPath(const QUrl& lobby, bool hosting, const QString& code, std::ostream& out, std::ostream& err)
    : lobbyUrl_(lobby), hosting_(hosting), code_(code), out_(out), err_(err) {
  // Every time reported and every poll counts from this start.
  clock_.start();
  pollTimer_.setInterval(kPollIntervalMs);
  pollTimer_.setTimerType(Qt::PreciseTimer);
  // With context_ as the receiver, each connection lasts only as long as context_.
  QObject::connect(&pollTimer_, &QTimer::timeout, &context_, [this] { poll(); });
  givesUp_.setSingleShot(true);
  // One timer serves two deadlines: before a match ice_ is empty and the join timed out, and
  // afterwards the path search did.
  QObject::connect(&givesUp_, &QTimer::timeout, &context_, [this] {
    if (!ice_)
      return fail("the lobby did not match us with room " + code_.toStdString() + " within " +
                  std::to_string(kJoinGivesUpMs / 1000) + " s");
    fail("no path to the other player within " + std::to_string(kPathGivesUpMs / 1000) + " s of the match");
  });
  QObject::connect(&lobby_, &net::LobbyClient::room, &context_,
                   [this](const QString& room) { out_ << "room " << room.toStdString() << std::endl; });
  QObject::connect(&lobby_, &net::LobbyClient::matched, &context_,
                   [this](const net::LobbyMatch& match) { matched(match); });
  QObject::connect(&lobby_, &net::LobbyClient::signalled, &context_, [this](const QString& signal) {
    if (!ice_) return fail("the other player's addresses came before the match");
    // Only the first remote signal's time is kept, for the delay reported in pathChosen.
    if (signalledMs_ < 0) signalledMs_ = clock_.elapsed();
    ice_->addRemoteSignal(signal);
  });
  QObject::connect(&lobby_, &net::LobbyClient::peerLeft, &context_, [this] {
    // Once the path is chosen the session itself hears the other player leave, or go silent.
    if (!chosen_) fail("the other player left the room");
  });
  QObject::connect(&lobby_, &net::LobbyClient::failed, &context_, [this](const QString& why) {
    // After the path is chosen, lobby errors no longer end the match.
    if (!chosen_) fail(why.toStdString());
  });
}

LobbyPath::~LobbyPath() { detach(); }

void LobbyPath::start(std::function<void()> ready, std::function<void(const std::string&)> failed) {
  ready_ = std::move(ready);
  failed_ = std::move(failed);
  if (hosting_) {
    lobby_.hostRoom(lobbyUrl_);
  } else {
    lobby_.joinRoom(lobbyUrl_, code_);
    // Only a join has a deadline before the match; a host waits for a guest without one.
    givesUp_.start(kJoinGivesUpMs);
  }
}

void LobbyPath::matched(const net::LobbyMatch& match) {
  match_ = match;
  // Restarting the timer replaces any join deadline with the path deadline.
  givesUp_.start(kPathGivesUpMs);
  ice_ = std::make_unique<net::IceTransport>(hosting_);
  QObject::connect(ice_.get(), &net::IceTransport::localSignal, &context_,
                   [this](const QString& signal) { localSignal(signal); });
  QObject::connect(ice_.get(), &net::IceTransport::pathChosen, &context_,
                   [this](bool relayed) { pathChosen(relayed); });
  QObject::connect(ice_.get(), &net::IceTransport::failed, &context_, [this](const QString& why) {
    std::string line = why.toStdString();
    if (!ice_->hasRelayCandidate()) line += " (and the relay gave no address)";
    fail(line);
  });
  QObject::connect(ice_.get(), &net::IceTransport::received, &context_, [this](const QByteArray& datagram) {
    if (session_ == nullptr) return;
    // The session is polled first, so its clock is current when the datagram arrives.
    session_->poll(clock_.elapsed());
    session_->datagram({reinterpret_cast<const std::uint8_t*>(datagram.constData()), std::size_t(datagram.size())});
  });
  net::IceServers servers;
  servers.stunHost = match.stunHost;
  servers.stunPort = match.stunPort;
  servers.turnHost = match.turnHost;
  servers.turnPort = match.turnPort;
  servers.turnUsername = match.turnUsername;
  servers.turnPassword = match.turnPassword;
  // start returns a reason only when it fails, and that ends the attempt through fail.
  if (const auto why = ice_->start(servers)) fail(*why);
}

void LobbyPath::localSignal(const QString& signal) {
  // A relay refused is said at once: a direct path may still be found, but where none is the match cannot be.
  if (!ice_->hasRelayCandidate()) {
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::string relay = match_.turnHost.toStdString() + ":" + std::to_string(match_.turnPort);
    // The first colon-separated field of the relay user name is read as seconds since the epoch: a
    // field of 1000 with now at 1300 prints "expired 300 s ago".
    if (net::turnCredentialsExpired(match_.turnUsername, now)) {
      err_ << "vantorra-sim: the relay at " << relay << " refused its credentials: they expired "
           << now - match_.turnUsername.section(':', 0, 0).toLongLong() << " s ago" << std::endl;
    } else {
      err_ << "vantorra-sim: the relay at " << relay << " gave no address (it refused the credentials or is silent)"
           << std::endl;
    }
  }
  lobby_.sendSignal(signal);
}

void LobbyPath::pathChosen(bool relayed) {
  chosen_ = true;
  givesUp_.stop();
  out_ << "path " << (relayed ? "relayed" : "direct") << std::endl;
  // With no remote signal yet, the delay after the other side's addresses is printed as 0.
  err_ << "vantorra-sim: path " << ice_->pathText().toStdString() << ", "
       << (signalledMs_ < 0 ? 0 : clock_.elapsed() - signalledMs_) << " ms after the other side's addresses came, "
       << clock_.elapsed() << " ms after the start" << std::endl;
  if (ready_) ready_();
}

void LobbyPath::fail(const std::string& why) {
  // ended_ makes every failure after the first, from a timer, the lobby or the transport, a no-op.
  if (ended_) return;
  ended_ = true;
  givesUp_.stop();
  if (failed_) failed_(why);
}

void LobbyPath::attach(online::Session& session) {
  session_ = &session;
  // The timer starts and one poll runs at once, so the session does not wait a full interval for
  // its first poll.
  pollTimer_.start();
  poll();
}

void LobbyPath::detach() {
  session_ = nullptr;
  // The destructor also detaches, so the timer stops and no poll reaches a session that may be
  // gone.
  pollTimer_.stop();
}

void LobbyPath::poll() {
  if (session_ != nullptr) session_->poll(clock_.elapsed());
}

// The packet seal's seam: the datagrams go as the session made them. Sealed,
// send() would seal each one, and the received handler open it, under the key
// derived from this match's key from the lobby (match_.key) and the handshake's
// two nonces, once the handshake is over.
void LobbyPath::send(std::span<const std::uint8_t> bytes) {
  // Before a match there is no transport and the bytes are dropped.
  if (ice_) ice_->send(bytes);
}

}  // namespace vantorra::sim
