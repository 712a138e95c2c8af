/*
 * Builds a player's TURN login from the secret shared with the server, the username carrying its
 * own expiry.
 */
#include "lobby/turn_credentials.h"

#include <QMessageAuthenticationCode>

namespace vantorra::lobby {

TurnCredentials turnCredentials(const QByteArray& secret, const QString& name, std::int64_t expires) {
  TurnCredentials credentials;
  credentials.expires = expires;
  // Expiry first: 42 and "p7" give "42:p7".
  credentials.username = QString::number(expires) + ':' + name;
  credentials.password = QString::fromLatin1(
      QMessageAuthenticationCode::hash(credentials.username.toUtf8(), secret, QCryptographicHash::Sha1).toBase64());
  return credentials;
}

}  // namespace vantorra::lobby
