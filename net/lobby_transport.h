#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/ice_transport.h"
#include "net/lobby_client.h"
#include "net/transport.h"

namespace vantorra::net {

// The way to the other player found through the lobby: the host's room code
// (onRoom as soon as it is known) or the guest's, the match's servers from the
// lobby, the ICE signals passed through it, and then the chosen path
// (onPath). Once a path is chosen the lobby is no longer needed: a lobby that
// goes away then ends nothing. There is one peer, the other player.
class LobbyTransport : public Transport {
 public:
  // The other player, as the match knows the sender of every datagram.
  static constexpr const char* kOtherPlayer = "the other player";
  // Datagrams kept for receive() at most; more are dropped (the session repeats what matters).
  static constexpr std::size_t kMostWaiting = 256;
  // A guest the lobby has not matched within this long gives up, as does either side without a path this
  // long after the match (the other side may have gone without the lobby noticing).
  static constexpr int kJoinGivesUpMs = 10'000;
  static constexpr int kPathGivesUpMs = 20'000;

  // hosting: a room is made; otherwise the room of that code is joined.
  LobbyTransport(const QUrl& lobby, bool hosting, const QString& code);
  ~LobbyTransport() override;

  std::optional<std::string> open() override;
  void send(const Peer& to, std::span<const std::uint8_t> bytes) override;
  std::vector<Received> receive() override;
  std::string destinationText() const override;

  // The host's room code, to give the other player.
  std::function<void(const std::string& code)> onRoom;
  // The path is chosen: relayed, and how ("198.51.100.2:5000 -> 198.51.100.1:49152, 90 ms after ...").
  std::function<void(bool relayed, const std::string& how)> onPath;
  // Something the player should know that ends nothing (a relay that refused its credentials).
  std::function<void(const std::string& line)> onNotice;

 private:
  void matched(const LobbyMatch& match);
  void localSignal(const QString& signal);
  void pathChosen(bool relayed);
  void fail(const std::string& why);

  QUrl lobbyUrl_;
  bool hosting_;
  QString code_;
  QObject context_;  // the connections' receiver, so they end with the transport
  LobbyClient lobby_;
  std::unique_ptr<IceTransport> ice_;
  LobbyMatch match_;  // its key is the packet seal's secret, for when the datagrams are sealed
  QElapsedTimer clock_;
  std::int64_t signalledMs_ = -1;  // when the other side's addresses came
  QTimer givesUp_;
  std::deque<std::vector<std::uint8_t>> waiting_;
  bool chosen_ = false;
  bool ended_ = false;
};

}  // namespace vantorra::net
