#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// libnice's agent is a GObject; only the .cpp sees its headers.
struct _NiceAgent;

namespace vantorra::net {

// Where the two players look for each other: the lobby's STUN server (for a
// player's address as the internet sees it) and its TURN server (a relay for
// when no direct path exists), with the relay's short-lived credentials.
struct IceServers {
  QString stunHost;  // an address or a name; empty: no server-reflexive candidates
  std::uint16_t stunPort = 3478;
  QString turnHost;  // empty: no relay
  std::uint16_t turnPort = 3478;
  QString turnUsername;  // "EXPIRY:NAME"
  QString turnPassword;
};

// How soon a path is declared. libnice's own way waits until every pair of
// candidates was checked, and a home address the other side can never reach
// is given up only after 4.5 s of retransmissions.
struct IcePacing {
  // Declare the path as soon as the selected pair is direct, or once a relayed
  // one has stood kSettleMs unchanged (a direct pair, checked first, would
  // have replaced it by then); otherwise wait for libnice's own end of checks.
  bool settleEarly = true;
  // Where the STUN server is the TURN server, its answer to the relay's
  // allocation tells this side's outer address too: no separate STUN request
  // on the same socket (whose answer libnice missed, costing a second). Should
  // the relay refuse, the gathering is done again with the STUN server alone.
  bool mappedByRelay = true;
};

// A path of UDP datagrams to the other player found with ICE (libnice): every
// address each side may be reached at (its home address, its address as the
// STUN server sees it, a relay on the TURN server) is exchanged as an opaque
// signal through the lobby, every pair is checked, and the best that answers
// carries the datagrams. The host controls the checks. Like a non-blocking
// socket: send() and received(), and failed() once, with the one line why.
//
// The agent runs in GLib's default main context, which is the event loop of
// Qt on Linux: start() refuses to run under another event dispatcher.
class IceTransport : public QObject {
  Q_OBJECT

 public:
  // The longest a signal from the other side may be (the lobby passes at most 16 KiB).
  static constexpr int kMostSignalBytes = 16 * 1024;
  static constexpr int kMostCredentialChars = 256;
  // Without a path this long after both sides' candidates are in, there is none.
  static constexpr int kNoPathMs = 10'000;
  // Gathering the candidates takes at most this long (libnice gives up on a silent server first).
  static constexpr int kGatheringMs = 10'000;
  // A relayed pair standing this long unchanged is the path.
  static constexpr int kSettleMs = 500;

  explicit IceTransport(bool controlling, QObject* parent = nullptr);
  ~IceTransport() override;
  IceTransport(const IceTransport&) = delete;
  IceTransport& operator=(const IceTransport&) = delete;

  // Gathers this side's candidates; localSignal() follows with them, or failed().
  // Why it cannot even start, or nothing.
  std::optional<std::string> start(const IceServers& servers, const IcePacing& pacing = {});
  // The other side's signal (its credentials and candidates), as the lobby passed it.
  void addRemoteSignal(const QString& signal);
  // One datagram to the other player, once a path was chosen; dropped before.
  void send(std::span<const std::uint8_t> bytes);

  bool hasPath() const { return pathChosen_; }
  bool relayed() const { return relayed_; }
  // The chosen pair ("192.0.2.10:5000 -> 198.51.100.20:49152"), for messages.
  QString pathText() const { return pathText_; }
  // Whether the TURN server gave this side a relay address.
  bool hasRelayCandidate() const { return relayCandidates_ > 0; }

 signals:
  // This side's credentials and candidates, to be passed to the other player.
  void localSignal(const QString& signal);
  // The datagrams may flow: over a relay, or directly.
  void pathChosen(bool relayed);
  void received(const QByteArray& datagram);
  void failed(const QString& why);

 private:
  void gatheringDone();
  void stateChanged(unsigned state);
  void selectedPair(void* local, void* remote);
  void fail(const QString& why);
  void startWithAddresses(const QString& stunAddress, const QString& turnAddress);
  void makeAgent(bool withStun, bool withTurn);
  void dropAgent();
  void choosePath();
  void tryRemote();

  friend struct IceCallbacks;

  bool controlling_;
  _NiceAgent* agent_ = nullptr;
  unsigned stream_ = 0;
  IceServers servers_;
  IcePacing pacing_;
  QString stunAddress_;
  QString turnAddress_;
  bool stunSkipped_ = false;  // the relay's allocation was to tell this side's outer address
  bool gathered_ = false;
  bool havePair_ = false;  // libnice selected a pair: datagrams may go, though a better one may follow
  bool pathChosen_ = false;
  bool relayed_ = false;
  bool failed_ = false;
  int relayCandidates_ = 0;
  QString pathText_;
  std::optional<QString> remoteSignal_;  // kept until this side has gathered
  QTimer noPath_;
  QTimer gathering_;
  QTimer settle_;
};

// Whether the relay credentials' expiry ("EXPIRY:NAME") lies before now (unix seconds).
bool turnCredentialsExpired(const QString& username, std::int64_t nowSeconds);

}  // namespace vantorra::net
