#include "net/udp_transport.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTimer>

namespace vantorra::net {

Peer peerOf(const QHostAddress& address, std::uint16_t port) {
  const QString text = address.toString();
  const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
  return ((v6 ? QLatin1Char('[') + text + QLatin1Char(']') : text) + QLatin1Char(':') + QString::number(port))
      .toStdString();
}

namespace {

// The address and port of a peer written by peerOf.
std::pair<QHostAddress, std::uint16_t> addressOf(const Peer& peer) {
  const std::size_t colon = peer.rfind(':');
  std::string host = peer.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  return {QHostAddress(QString::fromStdString(host)), static_cast<std::uint16_t>(std::stoi(peer.substr(colon + 1)))};
}

}  // namespace

UdpTransport::UdpTransport(std::uint16_t port, std::size_t readSize)
    : hosting_(true), port_(port), readSize_(readSize) {}

UdpTransport::UdpTransport(Destination destination, std::size_t readSize)
    : hosting_(false), readSize_(readSize), destination_(std::move(destination)) {}

UdpTransport::~UdpTransport() = default;

std::optional<std::string> UdpTransport::open() {
  // Every read goes through receive(): the match reads at its own pace, and at least every 10 ms.
  QObject::connect(&socket_, &QUdpSocket::readyRead, &context_, [this] {
    if (onReadable) onReadable();
  });
  // Only a guest's socket is connected, so only a guest hears that nothing listens on the host's port.
  QObject::connect(&socket_, &QUdpSocket::errorOccurred, &context_, [this](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::ConnectionRefusedError)
      fail(QStringLiteral("nothing answers on %1 (the port is closed)").arg(QString::fromStdString(destinationText())));
    else
      ++sendErrors_;
  });
  if (!hosting_) {
    join();
    return std::nullopt;
  }
  // Any address, IPv6 and IPv4 alike; a port another program holds is refused.
  if (!socket_.bind(QHostAddress::Any, port_))
    return "cannot wait on port " + std::to_string(port_) + ": " + socket_.errorString().toStdString();
  return std::nullopt;
}

void UdpTransport::join() {
  const QHostAddress literal(QString::fromStdString(destination_.host));
  if (!literal.isNull()) {
    QTimer::singleShot(0, &context_, [this, literal] { connectTo(literal); });
    return;
  }
  // The name is resolved once; an IPv4 address is preferred where there are both.
  QHostInfo::lookupHost(QString::fromStdString(destination_.host), &context_, [this](const QHostInfo& info) {
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
      fail(QStringLiteral("cannot find the host %1: %2")
               .arg(QString::fromStdString(destination_.host), info.errorString()));
      return;
    }
    QHostAddress chosen = info.addresses().front();
    for (const QHostAddress& address : info.addresses()) {
      if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        chosen = address;
        break;
      }
    }
    connectTo(chosen);
  });
}

void UdpTransport::connectTo(const QHostAddress& address) {
  socket_.connectToHost(address, destination_.port);
  connected_ = true;
  if (onPeerKnown) onPeerKnown(peerOf(address, destination_.port));
}

void UdpTransport::fail(const QString& why) {
  if (failed_) return;
  failed_ = true;
  if (onFailed) onFailed(why.toStdString());
}

std::string UdpTransport::destinationText() const {
  if (hosting_) return ":" + std::to_string(port_);
  if (connected_) return peerOf(socket_.peerAddress(), socket_.peerPort());
  return destination_.host + ':' + std::to_string(destination_.port);
}

void UdpTransport::send(const Peer& to, std::span<const std::uint8_t> bytes) {
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = static_cast<qint64>(bytes.size());
  qint64 written = -1;
  if (!hosting_) {
    if (socket_.state() == QAbstractSocket::ConnectedState) written = socket_.write(data, size);
  } else {
    const auto [address, port] = addressOf(to);
    written = socket_.writeDatagram(data, size, address, port);
  }
  if (written == size) return;
  ++sendErrors_;
  // A hello bounced off a closed port (or a host that cannot be reached) comes back as the error of the
  // guest's next send on its connected socket; Qt names no error for it.
  if (!hosting_ && written < 0) {
    QTimer::singleShot(0, &context_, [this] {
      fail(QStringLiteral("nothing answers on %1 (the port is closed or the host cannot be reached)")
               .arg(QString::fromStdString(destinationText())));
    });
  }
}

std::vector<Received> UdpTransport::receive() {
  std::vector<Received> received;
  const auto state = socket_.state();
  if (state != QAbstractSocket::BoundState && state != QAbstractSocket::ConnectedState) return received;
  // Every call reads, and reads without peeking: a peek eats the error that a datagram bounced off a
  // closed port leaves, and Qt, finding no datagram behind a read notification, tells of no more
  // datagrams until something reads. Waiting for readyRead alone, a guest could go deaf for good.
  for (int n = 0; n < kMostReadsAWake; ++n) {
    // A size given: without one Qt peeks first.
    const QNetworkDatagram datagram = socket_.receiveDatagram(static_cast<qint64>(readSize_));
    if (!datagram.isValid()) {
      // Nothing waits, or the error of a datagram that bounced off the guest's closed host port.
      if (socket_.error() == QAbstractSocket::ConnectionRefusedError)
        fail(QStringLiteral("nothing answers on %1 (the port is closed)")
                 .arg(QString::fromStdString(destinationText())));
      return received;
    }
    const QByteArray& data = datagram.data();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    received.push_back({peerOf(datagram.senderAddress(), static_cast<std::uint16_t>(datagram.senderPort())),
                        std::vector<std::uint8_t>(bytes, bytes + data.size())});
  }
  // More may wait: the next turn of the event loop reads on, so a flood never starves the frames.
  QTimer::singleShot(0, &context_, [this] {
    if (onReadable) onReadable();
  });
  return received;
}

}  // namespace vantorra::net
