#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/address.h"
#include "online/session.h"

namespace vantorra::net {

// What the transport itself drops or refuses, beside the session's counters.
struct TransportCounters {
  std::int64_t droppedForeign = 0;  // datagrams from an address other than the peer's
  std::int64_t refusedFull = 0;     // a second guest's hellos the session answered "full"
  std::int64_t sendErrors = 0;      // datagrams the socket would not take
};

// The session's link over UDP datagrams. The host binds its port and takes
// the first guest whose hello the session accepts; a guest sends only to the
// host it resolved once. After the handshake a datagram from any other
// address is dropped and counted. It feeds the session the datagrams and the
// real time (every 10 ms); the door feeds it the frames.
class UdpTransport : public QObject, public online::Link {
  Q_OBJECT

 public:
  // Bounds: datagrams read at one wake-up.
  static constexpr int kMostReadsAWake = 64;
  static constexpr int kPollIntervalMs = 10;

  explicit UdpTransport(QObject* parent = nullptr);
  ~UdpTransport() override;

  // The host: waits on the port, on every address. Why it cannot, or nothing.
  std::optional<std::string> listen(std::uint16_t port);
  // The guest: resolves the host's name once (resolved() or failed() follows),
  // then sends only there.
  void join(const Destination& destination);

  // From now on the session gets the datagrams and the time; the transport
  // must outlive nothing of it: detach() (or destruction) ends the feeding.
  void attach(online::Session& session);
  void detach();

  // online::Link: one datagram to the peer (the host, before a guest is
  // taken, answers whoever spoke last).
  void send(std::span<const std::uint8_t> bytes) override;
  // online::Link: the session's answer to the stranger it was just handed.
  void answerStranger(std::span<const std::uint8_t> bytes) override;

  // Milliseconds since the transport was made.
  std::int64_t nowMs() const { return clock_.elapsed(); }
  const TransportCounters& counters() const { return counters_; }
  // The peer's address once known ("192.0.2.1:7500").
  QString peerText() const;
  // The port the host waits on, or the guest sends from.
  std::uint16_t localPort() const { return socket_.localPort(); }

 signals:
  // The guest knows where to send: the session may start.
  void resolved();
  // The host's name is unknown, or its port refused the hello: the one line to show.
  void failed(const QString& message);

 private:
  void readPending();
  // Only a guest's socket is connected, so only a guest hears that nothing listens on the host's port.
  void socketError(QAbstractSocket::SocketError error);
  void feed(const QHostAddress& from, std::uint16_t port, std::span<const std::uint8_t> bytes);
  void poll();
  bool fromPeer(const QHostAddress& address, std::uint16_t port) const;

  QUdpSocket socket_;
  QElapsedTimer clock_;
  QTimer pollTimer_;
  online::Session* session_ = nullptr;
  bool hosting_ = false;
  Destination destination_;
  // The peer: the guest's host from the start, the host's guest once taken.
  std::optional<QHostAddress> peerAddress_;
  std::uint16_t peerPort_ = 0;
  // Before a guest is taken, the host answers whoever spoke last.
  QHostAddress replyAddress_;
  std::uint16_t replyPort_ = 0;
  // The stranger whose datagram the session is handed, for its answer.
  QHostAddress strangerAddress_;
  std::uint16_t strangerPort_ = 0;
  TransportCounters counters_;
  bool refused_ = false;
};

}  // namespace vantorra::net
