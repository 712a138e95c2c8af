#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "lobby/turn_credentials.h"

namespace vantorra::lobby {

// What the lobby says to a player's client, each a line of JSON.

struct OpenRoom {
  QString code;
  QString name;
};

struct MatchedMessage {
  bool host = false;
  QByteArray key;  // raw bytes, sent as base64
  QString stun;    // HOST:PORT
  QString turn;    // HOST:PORT
  TurnCredentials credentials;
};

QString roomMessage(const QString& code);
QString matchedMessage(const MatchedMessage& matched);
QString roomsMessage(const QList<OpenRoom>& rooms);
QString signalMessage(const QString& data);
QString peerLeftMessage();
QString pongMessage();
QString errorMessage(const QString& reason);

}  // namespace vantorra::lobby
