/*
 * The WebSocket front of the lobby. Each connection becomes a Player keyed by an id from the room
 * pool, and its text messages are parsed and routed to host, join, signal, leave, ping or list. A
 * player moves from Idle through Opening or Joining to Hosting or Matched. Room work goes to the
 * pool, whose callbacks and peer events look the player up again by id, since it may have gone
 * meanwhile. A periodic sweep closes players that have gone silent and aborts refused ones whose
 * close never completes.
 */
#include "lobby/lobby_server.h"

#include <QDateTime>
#include <QWebSocket>
#include <algorithm>

#include "lobby/limits.h"
#include "lobby/lobby_message.h"
#include "lobby/match_key.h"
#include "lobby/room_code.h"
#include "lobby/turn_credentials.h"

namespace vantorra::lobby {
namespace {

// Qt itself closes on a message this large, before it is held whole; between
// the lobby's limit and this one the lobby reads it and says why it refuses.
constexpr quint64 kHardMessageBytes = 4 * kMaxMessageBytes;
// A burst of clients connecting at once waits in the queue rather than being refused.
constexpr int kMostPendingConnections = 4096;
// How long a closed connection may take to answer the close before it is cut.
constexpr std::int64_t kCloseGraceMs = 5000;

}  // namespace

LobbyServer::LobbyServer(LobbySettings settings, std::unique_ptr<RoomPool> pool, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), pool_(std::move(pool)) {
  clock_.start();
  // Events for a player id arrive in peerEvent, which checks that the player still exists and is
  // in the expected state.
  pool_->onEvent([this](const PlayerId& to, const PeerEvent& event) { peerEvent(to, event); });
  // A silent player is dropped within a quarter of the silence after its time.
  const auto sweep = std::clamp<std::chrono::milliseconds::rep>(settings_.silentAfter.count() / 4, 10, 1000);
  silenceSweep_.setInterval(static_cast<int>(sweep));
  connect(&silenceSweep_, &QTimer::timeout, this, &LobbyServer::dropSilent);
}

LobbyServer::~LobbyServer() {
  // Disconnected from this server before the abort, so no gone() call changes players_ while this
  // loop walks it.
  for (Player* player : std::as_const(players_)) {
    player->socket->disconnect(this);
    player->socket->abort();
    delete player->socket;
    delete player;
  }
}

std::optional<QString> LobbyServer::listen(const HostPort& where, const std::optional<QSslConfiguration>& tls) {
  secure_ = tls.has_value();
  server_ = std::make_unique<QWebSocketServer>(
      QStringLiteral("vantorra-lobby"), secure_ ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode);
  if (tls) server_->setSslConfiguration(*tls);
  server_->setMaxPendingConnections(kMostPendingConnections);
  const QHostAddress address(where.host);
  // QHostAddress parses only a literal address, so a host name is refused here.
  if (address.isNull()) return QStringLiteral("--listen needs an IP address, not '") + where.host + '\'';
  if (!server_->listen(address, where.port)) return server_->errorString();
  connect(server_.get(), &QWebSocketServer::newConnection, this, &LobbyServer::takeConnections);
  // The sweep runs only once the server is listening.
  silenceSweep_.start();
  return std::nullopt;
}

QString LobbyServer::url() const {
  const HostPort here{server_->serverAddress().toString(), server_->serverPort()};
  return (secure_ ? QStringLiteral("wss://") : QStringLiteral("ws://")) + here.text();
}

void LobbyServer::takeConnections() {
  while (QWebSocket* socket = server_->nextPendingConnection()) {
    auto* player = new Player;
    player->socket = socket;
    player->id = pool_->newPlayerId();
    player->address = socket->peerAddress().toString();
    // A new player counts as heard when it connects, so silence is timed from then.
    player->lastHeardMs = nowMs();
    players_.insert(player->id, player);
    // 256 KiB: a message between 64 and 256 KiB is read and refused with a reason; Qt closes on
    // anything larger.
    socket->setMaxAllowedIncomingMessageSize(kHardMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kHardMessageBytes);
    const PlayerId id = player->id;
    // The handlers capture the id rather than the Player, so a signal that comes after gone()
    // finds nothing.
    connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString& text) { hear(id, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray&) {
      if (Player* p = find(id); p && !p->refused)
        refuse(*p, QStringLiteral("malformed: a binary message"), QWebSocketProtocol::CloseCodeDatatypeNotSupported);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, id] { gone(id); });
  }
}

LobbyServer::Player* LobbyServer::find(const PlayerId& id) { return players_.value(id, nullptr); }

void LobbyServer::hear(const PlayerId& id, const QString& text) {
  Player* player = find(id);
  // Once refused, a player's messages are ignored and no longer count as heard; the sweep times it
  // from refusedAtMs instead.
  if (!player || player->refused) return;
  player->lastHeardMs = nowMs();
  const QByteArray utf8 = text.toUtf8();
  const auto read = readClientMessage(utf8);
  if (const auto* malformed = std::get_if<Malformed>(&read)) {
    // An oversize message closes with code 1009 (too much data), any other refusal with 1008
    // (policy violation).
    const bool tooLarge = static_cast<std::size_t>(utf8.size()) > kMaxMessageBytes;
    refuse(*player, malformed->reason,
           tooLarge ? QWebSocketProtocol::CloseCodeTooMuchData : QWebSocketProtocol::CloseCodePolicyViolated);
    return;
  }
  act(*player, std::get<ClientMessage>(read));
}

void LobbyServer::act(Player& player, const ClientMessage& message) {
  if (const auto* host = std::get_if<HostRequest>(&message)) return this->host(player, *host);
  if (const auto* join = std::get_if<JoinRequest>(&message)) return this->join(player, *join);
  if (const auto* signal = std::get_if<SignalRequest>(&message)) return this->signal(player, *signal);
  if (std::holds_alternative<LeaveRequest>(message)) return leave(player);
  if (std::holds_alternative<PingRequest>(message)) {
    player.socket->sendTextMessage(pongMessage());
    return;
  }
  // List is the only request left; the answer is sent only if the player is still there when the
  // pool replies.
  const PlayerId id = player.id;
  pool_->listRooms([this, id](const QList<OpenRoom>& rooms) {
    if (Player* p = find(id)) p->socket->sendTextMessage(roomsMessage(rooms));
  });
}

void LobbyServer::host(Player& player, const HostRequest& request) {
  // A player holds one room at a time; a host request is refused while any other request is still
  // pending.
  if (player.place != Place::Idle) {
    player.socket->sendTextMessage(errorMessage(QStringLiteral("already in a room")));
    return;
  }
  // Set before asking the pool, so a second host or join sent meanwhile is refused.
  player.place = Place::Opening;
  const PlayerId id = player.id;
  pool_->openRoom(id, request.listed, request.name, [this, id](const QString& code) {
    Player* p = find(id);
    if (!p) {  // left while its room was being opened
      // The room just opened is closed again, so it is not left open with no host.
      if (!code.isEmpty()) pool_->closeRoom(code, id);
      return;
    }
    // An empty code means the pool had no room free.
    if (code.isEmpty()) {
      p->place = Place::Idle;
      p->socket->sendTextMessage(errorMessage(QStringLiteral("no room free, try again")));
      return;
    }
    p->place = Place::Hosting;
    p->code = code;
    p->socket->sendTextMessage(roomMessage(code));
  });
}

void LobbyServer::join(Player& player, const JoinRequest& request) {
  if (player.place != Place::Idle) {
    player.socket->sendTextMessage(errorMessage(QStringLiteral("already in a room")));
    return;
  }
  // The limit applies before the code is even read, so a well-formed code is refused too.
  if (!limiter_.mayJoin(player.address, nowMs())) {
    player.socket->sendTextMessage(errorMessage(QStringLiteral("too many joins")));
    return;
  }
  const QString code = normalRoomCode(request.code);
  // A code that does not normalize counts as a wrong guess, just like an unknown room.
  if (code.isEmpty()) {
    limiter_.wrongCode(player.address, nowMs());
    player.socket->sendTextMessage(errorMessage(QStringLiteral("unknown room")));
    return;
  }
  player.place = Place::Joining;
  const PlayerId id = player.id;
  // The key goes to the pool with the join and, on a match, to this guest in its matched message.
  const QByteArray key = drawMatchKey();
  pool_->joinRoom(id, code, key, [this, id, code, key](const JoinOutcome& outcome) {
    Player* p = find(id);
    if (!p) {  // left while joining: the host hears it at once
      // Only a matched join has anything to undo.
      if (outcome.result == JoinResult::Matched) {
        pool_->sendTo(outcome.host, PeerEvent{PeerEvent::Kind::PeerLeft, id, code, {}, {}});
        pool_->closeRoom(code, id);
      }
      return;
    }
    if (outcome.result != JoinResult::Matched) {
      p->place = Place::Idle;
      // Only an unknown room counts against the limiter; a full room does not.
      if (outcome.result == JoinResult::UnknownRoom) limiter_.wrongCode(p->address, nowMs());
      p->socket->sendTextMessage(errorMessage(outcome.result == JoinResult::UnknownRoom ? QStringLiteral("unknown room")
                                                                                        : QStringLiteral("room full")));
      return;
    }
    p->place = Place::Matched;
    p->code = code;
    p->peer = outcome.host;
    sendMatched(*p, false, key);
  });
}

void LobbyServer::sendMatched(Player& player, bool host, const QByteArray& key) {
  // Seconds since the epoch, turnLifetime from now.
  const std::int64_t expires = QDateTime::currentSecsSinceEpoch() + settings_.turnLifetime.count();
  MatchedMessage matched;
  matched.host = host;
  matched.key = key;
  matched.stun = settings_.turn.text();
  matched.turn = settings_.turn.text();
  // The TURN user name is the room code plus "-host" or "-guest", so the two players of a room get
  // different credentials.
  matched.credentials = turnCredentials(
      settings_.turnSecret, player.code + (host ? QStringLiteral("-host") : QStringLiteral("-guest")), expires);
  player.socket->sendTextMessage(matchedMessage(matched));
}

void LobbyServer::signal(Player& player, const SignalRequest& request) {
  if (player.place != Place::Matched) {
    player.socket->sendTextMessage(errorMessage(QStringLiteral("no other player yet")));
    return;
  }
  // The data is passed on unread to the peer through the pool.
  pool_->sendTo(player.peer, PeerEvent{PeerEvent::Kind::Signal, player.id, player.code, {}, request.data});
}

void LobbyServer::leave(Player& player) {
  // A hosted or matched room is closed, and only a matched peer is told. A player still Opening or
  // Joining keeps its place, and only its code and peer are cleared.
  if (player.place == Place::Hosting || player.place == Place::Matched) pool_->closeRoom(player.code, player.id);
  if (player.place == Place::Matched)
    pool_->sendTo(player.peer, PeerEvent{PeerEvent::Kind::PeerLeft, player.id, player.code, {}, {}});
  // A room still opening or a join still asked is left when its answer comes.
  if (player.place == Place::Hosting || player.place == Place::Matched) player.place = Place::Idle;
  player.code.clear();
  player.peer.clear();
}

void LobbyServer::peerEvent(const PlayerId& to, const PeerEvent& event) {
  Player* player = find(to);
  switch (event.kind) {
    case PeerEvent::Kind::Matched:
      // The match is taken only if this player still hosts that very code; otherwise the guest is
      // told at once that the host has left.
      if (!player || player->place != Place::Hosting || player->code != event.code) {
        // The host went while the guest joined: the guest hears it at once.
        pool_->sendTo(event.from, PeerEvent{PeerEvent::Kind::PeerLeft, to, event.code, {}, {}});
        return;
      }
      player->place = Place::Matched;
      player->peer = event.from;
      sendMatched(*player, true, event.key);
      return;
    case PeerEvent::Kind::Signal:
      // Signals from anyone but the current peer are dropped.
      if (player && player->place == Place::Matched && player->peer == event.from)
        player->socket->sendTextMessage(signalMessage(event.data));
      return;
    case PeerEvent::Kind::PeerLeft:
      // A PeerLeft from a former peer, or one that arrives when not matched, is ignored.
      if (!player || player->place != Place::Matched || player->peer != event.from) return;
      pool_->closeRoom(player->code, player->id);
      player->place = Place::Idle;
      player->code.clear();
      player->peer.clear();
      player->socket->sendTextMessage(peerLeftMessage());
      return;
  }
}

void LobbyServer::refuse(Player& player, const QString& reason, int closeCode) {
  // The error message goes out before the close frame, so the client sees the reason; refusedAtMs
  // starts the close grace.
  player.refused = true;
  player.refusedAtMs = nowMs();
  player.socket->sendTextMessage(errorMessage(reason));
  // A close frame's reason holds at most 123 bytes.
  player.socket->close(static_cast<QWebSocketProtocol::CloseCode>(closeCode), reason.left(100));
}

void LobbyServer::gone(const PlayerId& id) {
  // Taken out of players_ first, so pool callbacks still pending for this id find nothing and undo
  // their own work.
  Player* player = players_.take(id);
  if (!player) return;
  leave(*player);
  player->socket->disconnect(this);
  // deleteLater, because this runs inside the socket's own disconnected signal.
  player->socket->deleteLater();
  delete player;
}

void LobbyServer::dropSilent() {
  const std::int64_t now = nowMs();
  QList<Player*> silent;
  QList<Player*> deaf;
  // Players are collected first and closed afterwards, because closing a socket can lead to
  // gone(), which takes a player out of players_.
  for (Player* player : std::as_const(players_)) {
    // With silentAfter 30000 and a player last heard at 0, the first sweep at or after 30000
    // closes it; one at or after 35000 aborts it if the close has not completed.
    if (!player->refused && now - player->lastHeardMs >= settings_.silentAfter.count()) silent.append(player);
    if (player->refused && now - player->refusedAtMs >= kCloseGraceMs) deaf.append(player);
  }
  for (Player* player : silent) {
    player->refused = true;
    player->refusedAtMs = now;
    player->socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                          QStringLiteral("silent for %1 s").arg(settings_.silentAfter.count() / 1000.0));
  }
  // A far end that never answers the close is let go all the same.
  for (Player* player : deaf) player->socket->abort();
  // Pruning the join limiter rides on this sweep.
  limiter_.forgetOld(now);
}

}  // namespace vantorra::lobby
