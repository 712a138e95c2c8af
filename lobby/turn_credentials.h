#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantorra::lobby {

// A player's short-lived right to relay through the community's TURN server,
// in coturn's REST scheme (use-auth-secret): the server checks the password
// against the secret it shares with the lobby, and refuses the user after its
// expiry. The secret itself never leaves the lobby.
struct TurnCredentials {
  QString username;          // "EXPIRY:NAME"
  QString password;          // base64 of HMAC-SHA1(secret, username)
  std::int64_t expires = 0;  // unix seconds
};

TurnCredentials turnCredentials(const QByteArray& secret, const QString& name, std::int64_t expires);

}  // namespace vantorra::lobby
