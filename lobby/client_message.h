#pragma once

#include <QByteArrayView>
#include <QString>
#include <variant>

namespace vantorra::lobby {

// What a player's client may ask of the lobby, one kind per message "type".
struct HostRequest {
  bool listed = false;
  QString name;
};
struct JoinRequest {
  QString code;  // as sent: an unknown or ill-formed code is the room's business, not the reader's
};
struct ListRequest {};
struct SignalRequest {
  QString data;  // opaque to the lobby
};
struct PingRequest {};
struct LeaveRequest {};

using ClientMessage = std::variant<HostRequest, JoinRequest, ListRequest, SignalRequest, PingRequest, LeaveRequest>;

// Why a message was refused: "malformed: ..." (the lobby says it, then closes).
struct Malformed {
  QString reason;
};

// Reads one text message as it came off the socket (UTF-8 JSON).
std::variant<ClientMessage, Malformed> readClientMessage(QByteArrayView utf8);

}  // namespace vantorra::lobby
