#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/address.h"
#include "net/transport.h"

namespace vantorra::net {

// Datagrams over UDP. A host binds its port on every address and hears
// everyone; a guest resolves its host's name once, connects its socket there
// (so a closed port is heard of) and sends only there.
class UdpTransport : public Transport {
 public:
  // Datagrams read at one call of receive().
  static constexpr int kMostReadsAWake = 64;

  // A host waiting on port, or a guest joining destination. A datagram larger
  // than readSize is cut to it: whoever reads it then refuses it.
  UdpTransport(std::uint16_t port, std::size_t readSize);
  UdpTransport(Destination destination, std::size_t readSize);
  ~UdpTransport() override;

  std::optional<std::string> open() override;
  void send(const Peer& to, std::span<const std::uint8_t> bytes) override;
  std::vector<Received> receive() override;
  std::string destinationText() const override;

  // Datagrams the socket would not take.
  std::int64_t sendErrors() const { return sendErrors_; }
  // The port the host waits on, or the guest sends from.
  std::uint16_t localPort() const { return socket_.localPort(); }

 private:
  void join();
  void connectTo(const QHostAddress& address);
  void fail(const QString& why);

  bool hosting_;
  std::uint16_t port_ = 0;
  std::size_t readSize_;
  Destination destination_;
  QUdpSocket socket_;
  QObject context_;  // what the timers and the look-up answer to: gone with the transport
  bool connected_ = false;
  bool failed_ = false;
  std::int64_t sendErrors_ = 0;
};

// How a peer is written: "192.0.2.1:7500", "[2001:db8::1]:7500".
Peer peerOf(const QHostAddress& address, std::uint16_t port);

}  // namespace vantorra::net
