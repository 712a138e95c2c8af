/*
 * Reads one text frame from a client into a typed request, or into a reason for refusing it. The
 * raw size is checked first, and then the frame must parse as a JSON object with a string "type".
 * The type picks a reader that checks that kind's fields, and a type without fields is accepted
 * whatever else the object holds. Every refusal reason begins with "malformed: ".
 */
#include "lobby/client_message.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "lobby/limits.h"

namespace vantorra::lobby {
namespace {

Malformed malformed(const QString& why) { return Malformed{QStringLiteral("malformed: ") + why}; }

// A field that may be absent; present, it must be of its kind.
bool wrongKind(const QJsonObject& object, const QString& field, QJsonValue::Type kind) {
  // A missing field passes here; later it reads as the default of toBool or toString, so
  // {"type":"host"} gives an unlisted room with an empty name.
  return object.contains(field) && object.value(field).type() != kind;
}

// A name is shown to other players: no control characters, no line breaks.
bool printable(const QString& name) {
  // isPrint rejects tabs, line breaks and other control characters; an empty name passes.
  for (const QChar c : name)
    if (!c.isPrint()) return false;
  return true;
}

std::variant<ClientMessage, Malformed> readHost(const QJsonObject& object) {
  if (wrongKind(object, QStringLiteral("listed"), QJsonValue::Bool))
    return malformed(QStringLiteral("\"listed\" is not true or false"));
  if (wrongKind(object, QStringLiteral("name"), QJsonValue::String))
    return malformed(QStringLiteral("\"name\" is not a string"));
  HostRequest host{object.value(QStringLiteral("listed")).toBool(), object.value(QStringLiteral("name")).toString()};
  // QString::size counts UTF-16 units, so a character outside the Basic Multilingual Plane counts
  // as two toward the 32.
  if (host.name.size() > kMaxRoomNameChars)
    return malformed(QStringLiteral("\"name\" is longer than %1 characters").arg(kMaxRoomNameChars));
  if (!printable(host.name)) return malformed(QStringLiteral("\"name\" holds a character that cannot be shown"));
  return ClientMessage{host};
}

std::variant<ClientMessage, Malformed> readJoin(const QJsonObject& object) {
  // Unlike the host fields, "code" is required: a missing field is not a string. Its form is left
  // to the lobby.
  if (!object.value(QStringLiteral("code")).isString()) return malformed(QStringLiteral("\"code\" is not a string"));
  return ClientMessage{JoinRequest{object.value(QStringLiteral("code")).toString()}};
}

std::variant<ClientMessage, Malformed> readSignal(const QJsonObject& object) {
  if (!object.value(QStringLiteral("data")).isString()) return malformed(QStringLiteral("\"data\" is not a string"));
  SignalRequest signal{object.value(QStringLiteral("data")).toString()};
  // The limit counts UTF-8 bytes, not characters; the reason names 16 KiB.
  if (static_cast<std::size_t>(signal.data.toUtf8().size()) > kMaxSignalBytes)
    return malformed(QStringLiteral("\"data\" is larger than %1 KiB").arg(kMaxSignalBytes / 1024));
  return ClientMessage{signal};
}

}  // namespace

std::variant<ClientMessage, Malformed> readClientMessage(QByteArrayView utf8) {
  // The size is checked before any parsing, so a frame over 64 KiB is never parsed.
  if (static_cast<std::size_t>(utf8.size()) > kMaxMessageBytes)
    return malformed(QStringLiteral("larger than %1 KiB").arg(kMaxMessageBytes / 1024));
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(utf8.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError)
    return malformed(QStringLiteral("not JSON (") + error.errorString() + ')');
  if (!document.isObject()) return malformed(QStringLiteral("not a JSON object"));
  const QJsonObject object = document.object();
  const QJsonValue type = object.value(QStringLiteral("type"));
  if (!type.isString()) return malformed(QStringLiteral("no \"type\" string"));
  const QString kind = type.toString();
  // The type is compared case-sensitively; fields the reader does not look at are ignored.
  if (kind == QLatin1String("host")) return readHost(object);
  if (kind == QLatin1String("join")) return readJoin(object);
  if (kind == QLatin1String("list")) return ClientMessage{ListRequest{}};
  if (kind == QLatin1String("signal")) return readSignal(object);
  if (kind == QLatin1String("ping")) return ClientMessage{PingRequest{}};
  if (kind == QLatin1String("leave")) return ClientMessage{LeaveRequest{}};
  // The type is echoed back shortened, so that the reason stays a short line.
  return malformed(QStringLiteral("unknown type \"%1\"").arg(kind.left(24)));
}

}  // namespace vantorra::lobby
