/*
 * A client for the lobby's WebSocket. hostRoom or joinRoom records which side this is and opens
 * the socket under a connect timer; once connected it sends the host or join request and starts
 * pinging. Every text message goes through read, which checks its size, its JSON shape, its type
 * and its order (a room code only for a host before the match, one match, signals only after it),
 * then either emits one signal or returns the reason, which fail turns into failed(). done_ is
 * shared by leave, fail and the destructor: after any of them send does nothing, incoming text is
 * ignored and fail emits nothing more.
 */
#include "net/lobby_client.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <string>
#include <variant>

#include "net/address.h"

namespace vantorra::net {
namespace {

// validCode accepts only these characters, compared case-sensitively, so "abc234" is refused where
// "ABC234" passes.
constexpr QLatin1StringView kCodeLetters("ABCDEFGHJKMNPQRSTUVWXYZ23456789");
constexpr int kCodeLength = 6;
// The decoded match key must be exactly this long; 32 bytes arrive as 44 base64 characters.
constexpr int kKeyBytes = 32;
// The relay's username and password are short texts; anything longer is not the lobby's.
constexpr int kMostCredentialChars = 256;
// What of the lobby's own words a message shows.
constexpr int kMostEchoedChars = 80;

// The lobby's words as a line may show them: printable ASCII, and not too many.
QString echoed(const QString& text) {
  QString shown;
  // Control characters and anything past '~', including every non-ASCII character, become '?'. A
  // 100-character reason shows as its first 80 characters, then "...".
  for (const QChar c : text.left(kMostEchoedChars)) shown += (c.unicode() >= 0x20 && c.unicode() < 0x7f) ? c : u'?';
  if (text.size() > kMostEchoedChars) shown += QStringLiteral("...");
  return shown;
}

// Stricter than echoed: a space is refused too. An empty text counts as printable, so emptiness is
// checked on its own where it matters.
bool printable(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x21 || c.unicode() >= 0x7f) return false;
  }
  return true;
}

// "HOST:PORT" of a server the lobby names.
std::optional<Destination> server(const QJsonValue& value) {
  // The length cap comes before parsing; a parse failure drops parseDestination's own reason and
  // yields nothing.
  if (!value.isString() || value.toString().size() > kMostCredentialChars) return std::nullopt;
  auto parsed = parseDestination(value.toString().toStdString(), true);
  if (std::holds_alternative<std::string>(parsed)) return std::nullopt;
  return std::get<Destination>(parsed);
}

}  // namespace

LobbyClient::LobbyClient(QObject* parent) : QObject(parent) {
  // read repeats this bound, so a message handed to read directly is held to it as well.
  socket_.setMaxAllowedIncomingMessageSize(kMostMessageBytes);
  connect(&socket_, &QWebSocket::connected, this, &LobbyClient::connected);
  connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
    // Text that was already queued when leave or fail ran is dropped here, so it emits nothing.
    if (done_) return;
    if (const auto why = read(message.toUtf8())) fail(*why);
  });
  connect(&socket_, &QWebSocket::binaryMessageReceived, this,
          [this](const QByteArray&) { fail(QStringLiteral("the lobby sent a binary message")); });
  connect(&socket_, &QWebSocket::disconnected, this, [this] {
    const QString lobby = echoed(socket_.requestUrl().toString());
    // When the socket never connected, this call reports the lobby as unreachable and sets done_.
    // The next fail then returns at once, so only one line is emitted.
    if (!connected_) fail(QStringLiteral("cannot reach the lobby at %1: %2").arg(lobby, echoed(socket_.errorString())));
    fail(QStringLiteral("the lobby at %1 closed the connection").arg(lobby));
  });
  // Qt 6.4 names the signal error(); later ones errorOccurred().
  connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this](QAbstractSocket::SocketError) {
            // Either this or the disconnected handler may come first; whichever calls fail first
            // gives the only line.
            fail(QStringLiteral("cannot reach the lobby at %1: %2")
                     .arg(echoed(socket_.requestUrl().toString()), echoed(socket_.errorString())));
          });
  // The timer is only configured here; it starts in connected, so no ping goes before the socket
  // is open.
  ping_.setInterval(kPingMs);
  connect(&ping_, &QTimer::timeout, this, [this] { send({{"type", "ping"}}); });
  connecting_.setSingleShot(true);
  connect(&connecting_, &QTimer::timeout, this, [this] {
    // With kConnectMs at 5000 the line reads "no answer within 5 s".
    fail(QStringLiteral("cannot reach the lobby at %1: no answer within %2 s")
             .arg(echoed(socket_.requestUrl().toString()))
             .arg(kConnectMs / 1000));
  });
}

LobbyClient::~LobbyClient() {
  // done_ is set before abort, so the disconnected or error signals that abort may raise reach
  // fail, which then emits nothing.
  done_ = true;
  socket_.abort();
}

bool LobbyClient::validCode(const QString& code) {
  if (code.size() != kCodeLength) return false;
  for (const QChar c : code) {
    if (!kCodeLetters.contains(c)) return false;
  }
  return true;
}

void LobbyClient::hostRoom(const QUrl& lobby) {
  // hosting_, and joinCode_ for a guest, must be set before open, because connected and read
  // consult them.
  hosting_ = true;
  open(lobby);
}

void LobbyClient::joinRoom(const QUrl& lobby, const QString& code) {
  hosting_ = false;
  joinCode_ = code;
  open(lobby);
}

void LobbyClient::open(const QUrl& lobby) {
  // The timer is started before the socket opens, so an open that never connects still ends in
  // fail.
  connecting_.start(kConnectMs);
  socket_.open(lobby);
}

void LobbyClient::connected() {
  // connected_ lets the disconnected handler tell an unreachable lobby from one that closed.
  connected_ = true;
  connecting_.stop();
  ping_.start();
  if (hosting_) {
    send({{"type", "host"}, {"listed", false}});
  } else {
    send({{"type", "join"}, {"code", joinCode_}});
  }
}

void LobbyClient::sendSignal(const QString& data) { send({{"type", "signal"}, {"data", data}}); }

void LobbyClient::leave() {
  if (done_) return;
  if (socket_.state() == QAbstractSocket::ConnectedState) {
    // send refuses once done_ is set, so the leave message must go out before done_ changes. flush
    // pushes it onto the wire before close.
    send({{"type", "leave"}});
    socket_.flush();
  }
  done_ = true;
  ping_.stop();
  connecting_.stop();
  socket_.close();
}

void LobbyClient::send(const QJsonObject& message) {
  if (done_) return;
  // Compact JSON, for example {"type":"ping"}.
  socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

std::optional<QString> LobbyClient::read(const QByteArray& message) {
  // The checks run in this order: size, then JSON object, then the type.
  if (message.size() > kMostMessageBytes)
    return QStringLiteral("the lobby sent a message longer than %1 bytes").arg(kMostMessageBytes);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(message, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return QStringLiteral("the lobby sent a message that is not a JSON object");
  const QJsonObject object = document.object();
  const QString type = object.value("type").toString();
  if (type == "pong") return std::nullopt;
  if (type == "error") {
    const QJsonValue reason = object.value("reason");
    if (!reason.isString()) return QStringLiteral("the lobby refused us without a reason");
    // The lobby's "unknown room" becomes a line naming the code this guest asked for.
    if (reason.toString() == "unknown room") return QStringLiteral("unknown room %1").arg(echoed(joinCode_));
    return QStringLiteral("the lobby refused us: %1").arg(echoed(reason.toString()));
  }
  if (type == "room") {
    const QJsonValue code = object.value("code");
    // A room code is accepted only on the host's side, and only before the match.
    if (!hosting_ || matched_) return QStringLiteral("the lobby sent a room code it should not have");
    if (!code.isString() || !validCode(code.toString()))
      return QStringLiteral("the lobby sent a room code that is not one: %1").arg(echoed(code.toString()));
    emit room(code.toString());
    return std::nullopt;
  }
  if (type == "matched") {
    if (matched_) return QStringLiteral("the lobby matched us twice");
    LobbyMatch match;
    const QString role = object.value("role").toString();
    // A host expects the role "host" and a guest expects "guest"; a missing role reads as "" and
    // is refused.
    if (role != (hosting_ ? "host" : "guest"))
      return QStringLiteral("the lobby gave us the wrong role: %1").arg(echoed(role));
    match.hosting = hosting_;
    const QJsonValue key = object.value("key");
    // The length is capped before decoding. A decoding error leaves the key empty, so the 32-byte
    // check below refuses it.
    if (key.isString() && key.toString().size() <= kMostCredentialChars) {
      const auto decoded =
          QByteArray::fromBase64Encoding(key.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (decoded) match.key = *decoded;
    }
    if (match.key.size() != kKeyBytes) return QStringLiteral("the lobby's match key is not %1 bytes").arg(kKeyBytes);
    const auto stun = server(object.value("stun"));
    const auto turn = server(object.value("turn"));
    // Both servers are required; either one missing or malformed refuses the match.
    if (!stun || !turn) return QStringLiteral("the lobby named a STUN or TURN server that is not HOST:PORT");
    match.stunHost = QString::fromStdString(stun->host);
    match.stunPort = stun->port;
    match.turnHost = QString::fromStdString(turn->host);
    match.turnPort = turn->port;
    const QJsonValue username = object.value("username");
    const QJsonValue password = object.value("password");
    // The username must be non-empty; the password may be empty.
    if (!username.isString() || !password.isString() || username.toString().isEmpty() ||
        username.toString().size() > kMostCredentialChars || password.toString().size() > kMostCredentialChars ||
        !printable(username.toString()) || !printable(password.toString()))
      return QStringLiteral("the lobby's relay credentials are not printable text of at most %1 characters")
          .arg(kMostCredentialChars);
    match.turnUsername = username.toString();
    match.turnPassword = password.toString();
    const QJsonValue expires = object.value("expires");
    if (!expires.isDouble()) return QStringLiteral("the lobby's relay credentials have no expiry");
    // Only a JSON number is taken; a fractional value is cut toward zero.
    match.expires = static_cast<std::int64_t>(expires.toDouble());
    // matched_ is set only after every check passes, so a refused match never counts as one.
    matched_ = true;
    emit matched(match);
    return std::nullopt;
  }
  if (type == "signal") {
    const QJsonValue data = object.value("data");
    if (!matched_) return QStringLiteral("the lobby passed a signal before a match");
    // The bound is counted in UTF-8 bytes, not characters.
    if (!data.isString() || data.toString().toUtf8().size() > kMostSignalBytes)
      return QStringLiteral("the other player's signal is not text of at most %1 bytes").arg(kMostSignalBytes);
    emit signalled(data.toString());
    return std::nullopt;
  }
  // peer-left is passed on whether or not a match came first.
  if (type == "peer-left") {
    emit peerLeft();
    return std::nullopt;
  }
  if (type == "rooms") return std::nullopt;  // never asked for; nothing to do with it
  return QStringLiteral("the lobby sent a message of an unknown type: %1").arg(echoed(type));
}

// Only the first call acts. abort drops the socket without a closing handshake, and failed() is
// emitted last, after the timers have stopped.
void LobbyClient::fail(const QString& why) {
  if (done_) return;
  done_ = true;
  ping_.stop();
  connecting_.stop();
  socket_.abort();
  emit failed(why);
}

}  // namespace vantorra::net
