#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <cstdint>
#include <optional>

namespace vantorra::net {

// What the lobby tells both players once a guest joined a room: the key of
// this match and where to find each other (the STUN and TURN servers, with
// the relay's credentials).
struct LobbyMatch {
  bool hosting = true;
  QByteArray key;  // 32 bytes
  QString stunHost;
  std::uint16_t stunPort = 0;
  QString turnHost;
  std::uint16_t turnPort = 0;
  QString turnUsername;  // "EXPIRY:NAME"
  QString turnPassword;
  std::int64_t expires = 0;  // unix seconds
};

// The game's side of the lobby: hosts a room (and hears its code) or joins one
// by its code, then passes the ICE signals to and from the other player. What
// the lobby sends is read as untrusted: a message that is too long, not the
// lobby's JSON or of a wrong kind ends the connection with failed() and one
// line that says why, in which nothing the lobby sent is echoed unchecked.
class LobbyClient : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMostMessageBytes = 64 * 1024;
  static constexpr int kMostSignalBytes = 16 * 1024;
  // The lobby drops a client silent for 60 s: a ping well before that.
  static constexpr int kPingMs = 20'000;
  // Connecting to the lobby gives up after this long.
  static constexpr int kConnectMs = 5'000;

  explicit LobbyClient(QObject* parent = nullptr);
  ~LobbyClient() override;

  // Connects, then hosts a room: room() follows with its code, then matched() once a guest joined.
  void hostRoom(const QUrl& lobby);
  // Connects, then joins the room of that code: matched() follows.
  void joinRoom(const QUrl& lobby, const QString& code);
  // Passes this side's ICE signal to the other player.
  void sendSignal(const QString& data);
  // Leaves the room and closes the connection; nothing more is emitted.
  void leave();

  // A room code as the lobby makes them: 6 characters, no 0, O, 1, I or L.
  static bool validCode(const QString& code);
  // Reads one message of the lobby; the reason it is refused, or nothing. Public for the tests.
  std::optional<QString> read(const QByteArray& message);

 signals:
  void room(const QString& code);
  void matched(const vantorra::net::LobbyMatch& match);
  void signalled(const QString& data);
  void peerLeft();
  // The lobby is unreachable, refused us, sent what it must not, or went away: the one line.
  void failed(const QString& why);

 private:
  void open(const QUrl& lobby);
  void connected();
  void send(const QJsonObject& message);
  void fail(const QString& why);

  QWebSocket socket_;
  QTimer ping_;
  QTimer connecting_;
  QString joinCode_;
  bool hosting_ = true;
  bool connected_ = false;
  bool done_ = false;
  bool matched_ = false;
};

}  // namespace vantorra::net
