/*
 * Builds each message the lobby sends as one compact JSON object whose "type" field names its
 * kind. line() serializes an object without whitespace or line breaks, so each message stays on a
 * single line.
 */
#include "lobby/lobby_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantorra::lobby {
namespace {

QString line(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

QString roomMessage(const QString& code) {
  return line({{QStringLiteral("type"), QStringLiteral("room")}, {QStringLiteral("code"), code}});
}

QString matchedMessage(const MatchedMessage& matched) {
  // The key goes out as base64 text; "expires" is a JSON number taken from the credentials.
  return line({{QStringLiteral("type"), QStringLiteral("matched")},
               {QStringLiteral("role"), matched.host ? QStringLiteral("host") : QStringLiteral("guest")},
               {QStringLiteral("key"), QString::fromLatin1(matched.key.toBase64())},
               {QStringLiteral("stun"), matched.stun},
               {QStringLiteral("turn"), matched.turn},
               {QStringLiteral("username"), matched.credentials.username},
               {QStringLiteral("password"), matched.credentials.password},
               {QStringLiteral("expires"), static_cast<qint64>(matched.credentials.expires)}});
}

QString roomsMessage(const QList<OpenRoom>& rooms) {
  QJsonArray list;
  for (const OpenRoom& room : rooms)
    list.append(QJsonObject{{QStringLiteral("code"), room.code}, {QStringLiteral("name"), room.name}});
  // With no open rooms this gives "rooms": [].
  return line({{QStringLiteral("type"), QStringLiteral("rooms")}, {QStringLiteral("rooms"), list}});
}

QString signalMessage(const QString& data) {
  return line({{QStringLiteral("type"), QStringLiteral("signal")}, {QStringLiteral("data"), data}});
}

QString peerLeftMessage() { return line({{QStringLiteral("type"), QStringLiteral("peer-left")}}); }

QString pongMessage() { return line({{QStringLiteral("type"), QStringLiteral("pong")}}); }

QString errorMessage(const QString& reason) {
  return line({{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("reason"), reason}});
}

}  // namespace vantorra::lobby
