#include "net/udp_transport.h"

#include <QHostInfo>
#include <QNetworkDatagram>

#include "online/protocol.h"

namespace vantorra::net {

UdpTransport::UdpTransport(QObject* parent) : QObject(parent) {
  clock_.start();
  pollTimer_.setInterval(kPollIntervalMs);
  pollTimer_.setTimerType(Qt::PreciseTimer);
  connect(&pollTimer_, &QTimer::timeout, this, &UdpTransport::poll);
  connect(&socket_, &QUdpSocket::readyRead, this, &UdpTransport::readPending);
  // Only a guest's socket is connected, so only a guest hears that nothing listens on the host's port.
  connect(&socket_, &QUdpSocket::errorOccurred, this, &UdpTransport::socketError);
}

void UdpTransport::socketError(QAbstractSocket::SocketError error) {
  if (error == QAbstractSocket::ConnectionRefusedError &&
      (!session_ || session_->state() == online::State::Synchronising)) {
    emit failed(QStringLiteral("nothing answers on %1 (the port is closed)").arg(peerText()));
  } else {
    ++counters_.sendErrors;
  }
}

UdpTransport::~UdpTransport() { detach(); }

std::optional<std::string> UdpTransport::listen(std::uint16_t port) {
  hosting_ = true;
  // Any address, IPv6 and IPv4 alike; a port another program holds is refused.
  if (!socket_.bind(QHostAddress::Any, port)) {
    return "cannot wait on port " + std::to_string(port) + ": " + socket_.errorString().toStdString();
  }
  return std::nullopt;
}

void UdpTransport::join(const Destination& destination) {
  hosting_ = false;
  destination_ = destination;
  auto connectTo = [this](const QHostAddress& address) {
    peerAddress_ = address;
    peerPort_ = destination_.port;
    socket_.connectToHost(address, peerPort_);
    emit resolved();
  };
  const QHostAddress literal(QString::fromStdString(destination.host));
  if (!literal.isNull()) {
    QTimer::singleShot(0, this, [connectTo, literal] { connectTo(literal); });
    return;
  }
  // The name is resolved once; an IPv4 address is preferred where there are both.
  QHostInfo::lookupHost(QString::fromStdString(destination.host), this, [this, connectTo](const QHostInfo& info) {
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
      emit failed(QStringLiteral("cannot find the host %1: %2")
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

void UdpTransport::attach(online::Session& session) {
  session_ = &session;
  pollTimer_.start();
  poll();
}

void UdpTransport::detach() {
  session_ = nullptr;
  pollTimer_.stop();
}

void UdpTransport::send(std::span<const std::uint8_t> bytes) {
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = static_cast<qint64>(bytes.size());
  qint64 written = -1;
  if (!hosting_) {
    if (socket_.state() == QAbstractSocket::ConnectedState) written = socket_.write(data, size);
  } else if (peerAddress_) {
    written = socket_.writeDatagram(data, size, *peerAddress_, peerPort_);
  } else if (!replyAddress_.isNull()) {
    written = socket_.writeDatagram(data, size, replyAddress_, replyPort_);
  }
  if (written == size) return;
  ++counters_.sendErrors;
  // A hello bounced off a closed port (or a host that cannot be reached) comes back as the error of the
  // guest's next send on its connected socket; Qt names no error for it.
  if (!hosting_ && written < 0 && (!session_ || session_->state() == online::State::Synchronising) && !refused_) {
    refused_ = true;
    QTimer::singleShot(0, this, [this] {
      emit failed(
          QStringLiteral("nothing answers on %1 (the port is closed or the host cannot be reached)").arg(peerText()));
    });
  }
}

QString UdpTransport::peerText() const {
  if (!peerAddress_)
    return QString::fromStdString(destination_.host) + QLatin1Char(':') + QString::number(destination_.port);
  const QString address = peerAddress_->toString();
  const bool v6 = peerAddress_->protocol() == QAbstractSocket::IPv6Protocol;
  return (v6 ? QLatin1Char('[') + address + QLatin1Char(']') : address) + QLatin1Char(':') + QString::number(peerPort_);
}

void UdpTransport::poll() { readPending(); }

bool UdpTransport::fromPeer(const QHostAddress& address, std::uint16_t port) const {
  return peerAddress_ && port == peerPort_ && address.isEqual(*peerAddress_, QHostAddress::TolerantConversion);
}

void UdpTransport::readPending() {
  if (session_) session_->poll(nowMs());
  const auto state = socket_.state();
  if (state != QAbstractSocket::BoundState && state != QAbstractSocket::ConnectedState) return;
  // Every poll reads, and reads without peeking: a peek eats the error that a datagram bounced off a
  // closed port leaves, and Qt, finding no datagram behind a read notification, tells of no more
  // datagrams until something reads. Waiting for readyRead alone, a guest could go deaf for good.
  for (int n = 0; n < kMostReadsAWake; ++n) {
    // A size given: without one Qt peeks first. One byte past the largest packet: a larger datagram is
    // cut, and refused as malformed all the same.
    const QNetworkDatagram datagram = socket_.receiveDatagram(online::kLargestPacket + 1);
    if (!datagram.isValid()) {
      // Nothing waits, or the error of a datagram that bounced off the guest's closed host port.
      if (socket_.error() == QAbstractSocket::ConnectionRefusedError) socketError(socket_.error());
      return;
    }
    const QByteArray& data = datagram.data();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                              static_cast<std::size_t>(data.size()));
    feed(datagram.senderAddress(), static_cast<std::uint16_t>(datagram.senderPort()), bytes);
  }
  // More may wait: the next turn of the event loop reads on, so a flood never starves the frames.
  QTimer::singleShot(0, this, &UdpTransport::readPending);
}

void UdpTransport::feed(const QHostAddress& from, std::uint16_t port, std::span<const std::uint8_t> bytes) {
  if (!session_) {
    ++counters_.droppedForeign;
    return;
  }
  if (peerAddress_ && !fromPeer(from, port)) {
    ++counters_.droppedForeign;
    if (hosting_) {
      // The session decides what a stranger is told: a second guest, that the host is full.
      strangerAddress_ = from;
      strangerPort_ = port;
      session_->stranger(bytes);
    }
    return;
  }
  if (!peerAddress_) {
    replyAddress_ = from;
    replyPort_ = port;
  }
  session_->datagram(bytes);
  // The host takes the guest whose hello ended the handshake; from then on it hears no one else.
  if (hosting_ && !peerAddress_ && session_->state() != online::State::Synchronising) {
    peerAddress_ = from;
    peerPort_ = port;
  }
}

void UdpTransport::answerStranger(std::span<const std::uint8_t> bytes) {
  ++counters_.refusedFull;
  socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                        strangerAddress_, strangerPort_);
}

}  // namespace vantorra::net

// The meta-object code is compiled here, with the rest of the class, not in a unit of its own.
#include "moc_udp_transport.cpp"
