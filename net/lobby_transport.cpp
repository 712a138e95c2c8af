#include "net/lobby_transport.h"

#include <QDateTime>
#include <utility>

namespace vantorra::net {

LobbyTransport::LobbyTransport(const QUrl& lobby, bool hosting, const QString& code)
    : lobbyUrl_(lobby), hosting_(hosting), code_(code) {
  clock_.start();
  givesUp_.setSingleShot(true);
  QObject::connect(&givesUp_, &QTimer::timeout, &context_, [this] {
    if (!ice_)
      return fail("the lobby did not match us with room " + code_.toStdString() + " within " +
                  std::to_string(kJoinGivesUpMs / 1000) + " s");
    fail("no path to the other player within " + std::to_string(kPathGivesUpMs / 1000) + " s of the match");
  });
  QObject::connect(&lobby_, &LobbyClient::room, &context_, [this](const QString& room) {
    if (onRoom) onRoom(room.toStdString());
  });
  QObject::connect(&lobby_, &LobbyClient::matched, &context_, [this](const LobbyMatch& match) { matched(match); });
  QObject::connect(&lobby_, &LobbyClient::signalled, &context_, [this](const QString& signal) {
    if (!ice_) return fail("the other player's addresses came before the match");
    if (signalledMs_ < 0) signalledMs_ = clock_.elapsed();
    ice_->addRemoteSignal(signal);
  });
  QObject::connect(&lobby_, &LobbyClient::peerLeft, &context_, [this] {
    // Once the path is chosen the session itself hears the other player leave, or go silent.
    if (!chosen_) fail("the other player left the room");
  });
  QObject::connect(&lobby_, &LobbyClient::failed, &context_, [this](const QString& why) {
    if (!chosen_) fail(why.toStdString());
  });
}

LobbyTransport::~LobbyTransport() = default;

std::optional<std::string> LobbyTransport::open() {
  if (hosting_) {
    lobby_.hostRoom(lobbyUrl_);
  } else {
    lobby_.joinRoom(lobbyUrl_, code_);
    givesUp_.start(kJoinGivesUpMs);
  }
  return std::nullopt;
}

std::string LobbyTransport::destinationText() const {
  return hosting_ ? "the lobby's room" : "room " + code_.toStdString();
}

void LobbyTransport::matched(const LobbyMatch& match) {
  match_ = match;
  givesUp_.start(kPathGivesUpMs);
  ice_ = std::make_unique<IceTransport>(hosting_);
  QObject::connect(ice_.get(), &IceTransport::localSignal, &context_,
                   [this](const QString& signal) { localSignal(signal); });
  QObject::connect(ice_.get(), &IceTransport::pathChosen, &context_, [this](bool relayed) { pathChosen(relayed); });
  QObject::connect(ice_.get(), &IceTransport::failed, &context_, [this](const QString& why) {
    std::string line = why.toStdString();
    if (!ice_->hasRelayCandidate()) line += " (and the relay gave no address)";
    fail(line);
  });
  QObject::connect(ice_.get(), &IceTransport::received, &context_, [this](const QByteArray& datagram) {
    if (waiting_.size() >= kMostWaiting) return;
    waiting_.emplace_back(datagram.begin(), datagram.end());
    if (onReadable) onReadable();
  });
  IceServers servers;
  servers.stunHost = match.stunHost;
  servers.stunPort = match.stunPort;
  servers.turnHost = match.turnHost;
  servers.turnPort = match.turnPort;
  servers.turnUsername = match.turnUsername;
  servers.turnPassword = match.turnPassword;
  if (const auto why = ice_->start(servers)) fail(*why);
}

void LobbyTransport::localSignal(const QString& signal) {
  // A relay refused is said at once: a direct path may still be found, but where none is the match cannot be.
  if (!ice_->hasRelayCandidate() && onNotice) {
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::string relay = match_.turnHost.toStdString() + ":" + std::to_string(match_.turnPort);
    if (turnCredentialsExpired(match_.turnUsername, now)) {
      onNotice("the relay at " + relay + " refused its credentials: they expired " +
               std::to_string(now - match_.turnUsername.section(':', 0, 0).toLongLong()) + " s ago");
    } else {
      onNotice("the relay at " + relay + " gave no address (it refused the credentials or is silent)");
    }
  }
  lobby_.sendSignal(signal);
}

void LobbyTransport::pathChosen(bool relayed) {
  chosen_ = true;
  givesUp_.stop();
  const std::string how =
      ice_->pathText().toStdString() + ", " + std::to_string(signalledMs_ < 0 ? 0 : clock_.elapsed() - signalledMs_) +
      " ms after the other side's addresses came, " + std::to_string(clock_.elapsed()) + " ms after the start";
  if (onPath) onPath(relayed, how);
  // A guest's datagrams may go from now on; a host answers whoever spoke, the one other player.
  if (!hosting_ && onPeerKnown) onPeerKnown(kOtherPlayer);
}

void LobbyTransport::fail(const std::string& why) {
  if (ended_) return;
  ended_ = true;
  givesUp_.stop();
  if (onFailed) onFailed(why);
}

// The packet seal's seam: the datagrams go as the match made them. Sealed,
// send() would seal each one, and receive() open it, under the key derived
// from this match's key from the lobby (match_.key) and the handshake's two
// nonces, once the handshake is over.
void LobbyTransport::send(const Peer&, std::span<const std::uint8_t> bytes) {
  if (ice_) ice_->send(bytes);
}

std::vector<Received> LobbyTransport::receive() {
  std::vector<Received> received;
  received.reserve(waiting_.size());
  for (auto& bytes : waiting_) received.push_back({kOtherPlayer, std::move(bytes)});
  waiting_.clear();
  return received;
}

}  // namespace vantorra::net
