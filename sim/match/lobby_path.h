#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "net/ice_transport.h"
#include "net/lobby_client.h"
#include "online/session.h"

namespace vantorra::sim {

// The path of a match found through the lobby: the host's room code (printed
// "room CODE" as soon as it is known) or the guest's, the match's servers
// from the lobby, the ICE signals passed through it, and then the chosen path
// ("path direct" or "path relayed"). Once a path is chosen the lobby is no
// longer needed: a lobby that goes away then ends nothing. The path carries
// the session's datagrams and feeds it the real time, as the UDP transport does.
class LobbyPath : public online::Link {
 public:
  static constexpr int kPollIntervalMs = 10;
  // A guest the lobby has not matched within this long gives up, as does either side without a path this
  // long after the match (the other side may have gone without the lobby noticing).
  static constexpr int kJoinGivesUpMs = 10'000;
  static constexpr int kPathGivesUpMs = 20'000;

  // hosting: a room is made; otherwise the room of that code is joined.
  LobbyPath(const QUrl& lobby, bool hosting, const QString& code, std::ostream& out, std::ostream& err);
  ~LobbyPath() override;

  // The session may start (the path is chosen), or the one line why there is no path.
  void start(std::function<void()> ready, std::function<void(const std::string&)> failed);

  void attach(online::Session& session);
  void detach();
  // online::Link: one datagram to the other player.
  void send(std::span<const std::uint8_t> bytes) override;

 private:
  void matched(const net::LobbyMatch& match);
  void localSignal(const QString& signal);
  void pathChosen(bool relayed);
  void fail(const std::string& why);
  void poll();

  QUrl lobbyUrl_;
  bool hosting_;
  QString code_;
  std::ostream& out_;
  std::ostream& err_;
  QObject context_;  // the connections' receiver, so they end with the path
  net::LobbyClient lobby_;
  std::unique_ptr<net::IceTransport> ice_;
  net::LobbyMatch match_;  // its key is the packet seal's secret, for when the datagrams are sealed
  QElapsedTimer clock_;
  std::int64_t signalledMs_ = -1;  // when the other side's addresses came
  QTimer pollTimer_;
  QTimer givesUp_;
  online::Session* session_ = nullptr;
  bool chosen_ = false;
  bool ended_ = false;
  std::function<void()> ready_;
  std::function<void(const std::string&)> failed_;
};

}  // namespace vantorra::sim
