#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QTimer>
#include <QWebSocketServer>
#include <chrono>
#include <memory>
#include <optional>

#include "lobby/client_message.h"
#include "lobby/join_limiter.h"
#include "lobby/options.h"
#include "lobby/room_pool.h"

class QWebSocket;

namespace vantorra::lobby {

struct LobbySettings {
  HostPort turn;          // the community's TURN server, which also answers STUN
  QByteArray turnSecret;  // shared with the TURN server, never sent
  std::chrono::milliseconds silentAfter{std::chrono::seconds(60)};
  // A player's TURN credentials last ten minutes to find the path, and then a match.
  std::chrono::seconds turnLifetime{std::chrono::minutes(10 + 30)};
};

// The rendezvous: players host and join rooms by code over WebSockets, and
// the lobby passes their signals between them until they have found a path
// of their own. It knows rooms and players, never the game.
class LobbyServer : public QObject {
 public:
  LobbyServer(LobbySettings settings, std::unique_ptr<RoomPool> pool, QObject* parent = nullptr);
  ~LobbyServer() override;

  // Why it cannot listen there, or nothing. With tls, wss:// instead of ws://.
  std::optional<QString> listen(const HostPort& where, const std::optional<QSslConfiguration>& tls = std::nullopt);
  // "ws://ADDR:PORT" with the port it listens on.
  QString url() const;
  quint16 port() const { return server_ ? server_->serverPort() : 0; }
  int players() const { return static_cast<int>(players_.size()); }

 private:
  enum class Place { Idle, Opening, Hosting, Joining, Matched };
  struct Player {
    QWebSocket* socket = nullptr;
    PlayerId id;
    QString address;
    std::int64_t lastHeardMs = 0;
    Place place = Place::Idle;
    QString code;
    PlayerId peer;
    bool refused = false;  // closing: nothing more is read from it
    std::int64_t refusedAtMs = 0;
  };

  void takeConnections();
  void hear(const PlayerId& id, const QString& text);
  void act(Player& player, const ClientMessage& message);
  void host(Player& player, const HostRequest& request);
  void join(Player& player, const JoinRequest& request);
  void signal(Player& player, const SignalRequest& request);
  void leave(Player& player);
  void peerEvent(const PlayerId& to, const PeerEvent& event);
  void sendMatched(Player& player, bool host, const QByteArray& key);
  void refuse(Player& player, const QString& reason, int closeCode);
  void gone(const PlayerId& id);
  void dropSilent();
  Player* find(const PlayerId& id);
  std::int64_t nowMs() const { return clock_.elapsed(); }

  LobbySettings settings_;
  std::unique_ptr<RoomPool> pool_;
  std::unique_ptr<QWebSocketServer> server_;
  QHash<PlayerId, Player*> players_;
  JoinLimiter limiter_;
  QElapsedTimer clock_;
  QTimer silenceSweep_;
  bool secure_ = false;
};

}  // namespace vantorra::lobby
