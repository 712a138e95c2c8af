// The NAT lab's ICE probe: one side of an ICE path through libnice, with the
// two sides' signals passed in files instead of the lobby, so that the
// transport can be checked and timed behind NATs of every kind without one.
//   vantorra_ice_probe --controlling|--controlled --signal-out FILE --signal-in FILE
//                      [--stun IP:PORT] [--turn IP:PORT --user U --password P] [--libnice-pacing]
// Prints "path direct" or "path relayed" with the milliseconds from start and
// from reading the other side's signal, then sends 100 numbered datagrams
// (the controlled side echoes them) and prints how many came back. Exit 0 when
// at least 90 came back, 4 when no path was found.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "net/ice_transport.h"

namespace {

constexpr int kDatagrams = 100;
constexpr int kDatagramIntervalMs = 10;
constexpr int kSignalWaitMs = 20'000;
constexpr int kSignalLookMs = 10;
constexpr int kLingerMs = 2'000;

bool serverOf(std::string_view text, QString& host, std::uint16_t& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  host = QString::fromUtf8(text.substr(0, colon));
  port = static_cast<std::uint16_t>(std::stoi(std::string(text.substr(colon + 1))));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool controlling = true;
  QString signalOut;
  QString signalIn;
  vantorra::net::IceServers servers;
  vantorra::net::IcePacing pacing;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (word == "--controlling") {
      controlling = true;
    } else if (word == "--controlled") {
      controlling = false;
    } else if (word == "--libnice-pacing") {
      pacing.settleEarly = false;
      pacing.mappedByRelay = false;
    } else if (word == "--signal-out") {
      signalOut = value, ++i;
    } else if (word == "--signal-in") {
      signalIn = value, ++i;
    } else if (word == "--stun") {
      if (!serverOf(value, servers.stunHost, servers.stunPort)) return 2;
      ++i;
    } else if (word == "--turn") {
      if (!serverOf(value, servers.turnHost, servers.turnPort)) return 2;
      ++i;
    } else if (word == "--user") {
      servers.turnUsername = value, ++i;
    } else if (word == "--password") {
      servers.turnPassword = value, ++i;
    } else {
      std::cerr << "vantorra_ice_probe: unknown option " << word << '\n';
      return 2;
    }
  }
  if (signalOut.isEmpty() || signalIn.isEmpty()) return 2;

  QElapsedTimer clock;
  clock.start();
  qint64 signalReadMs = -1;
  int sent = 0;
  int echoed = 0;
  vantorra::net::IceTransport ice(controlling);
  QTimer look;
  QTimer sender;
  auto finish = [&](int status) {
    look.stop();
    sender.stop();
    QCoreApplication::exit(status);
  };
  QObject::connect(&ice, &vantorra::net::IceTransport::failed, [&](const QString& why) {
    std::cout << "no path: " << why.toStdString() << std::endl;
    finish(4);
  });
  QObject::connect(&ice, &vantorra::net::IceTransport::localSignal, [&](const QString& signal) {
    QFile file(signalOut + ".part");
    if (!file.open(QIODevice::WriteOnly) || file.write(signal.toUtf8()) < 0) return finish(2);
    file.close();
    QFile::remove(signalOut);
    if (!QFile::rename(signalOut + ".part", signalOut)) finish(2);
    if (!ice.hasRelayCandidate() && !servers.turnHost.isEmpty())
      std::cout << "no relay candidate from " << servers.turnHost.toStdString() << std::endl;
  });
  // The other side's signal, once its file is whole.
  look.setInterval(kSignalLookMs);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (clock.elapsed() > kSignalWaitMs) {
      std::cout << "no signal from the other side" << std::endl;
      return finish(4);
    }
    QFile file(signalIn);
    if (!file.open(QIODevice::ReadOnly)) return;
    look.stop();
    signalReadMs = clock.elapsed();
    ice.addRemoteSignal(QString::fromUtf8(file.readAll()));
  });
  QObject::connect(&ice, &vantorra::net::IceTransport::pathChosen, [&](bool relayed) {
    std::cout << "path " << (relayed ? "relayed" : "direct") << " after " << clock.elapsed() << " ms, "
              << clock.elapsed() - signalReadMs << " ms after the other side's signal (" << ice.pathText().toStdString()
              << ")" << std::endl;
    if (controlling) sender.start();
    QTimer::singleShot(kDatagrams * kDatagramIntervalMs + kLingerMs, [&] {
      std::cout << "echoed " << echoed << " of " << kDatagrams << std::endl;
      finish(controlling && echoed * 10 < kDatagrams * 9 ? 1 : 0);
    });
  });
  // The controlled side may hear the first datagrams before its own agent has chosen the pair to answer
  // on: those wait (at most the 100 sent) and are echoed once it has.
  QList<QByteArray> unanswered;
  auto echo = [&](const QByteArray& datagram) {
    ice.send({reinterpret_cast<const std::uint8_t*>(datagram.constData()), std::size_t(datagram.size())});
  };
  QObject::connect(&ice, &vantorra::net::IceTransport::received, [&](const QByteArray& datagram) {
    ++echoed;
    if (controlling) return;
    if (ice.hasPath()) return echo(datagram);
    if (unanswered.size() < kDatagrams) unanswered.append(datagram);
  });
  QObject::connect(&ice, &vantorra::net::IceTransport::pathChosen, [&] {
    for (const QByteArray& datagram : unanswered) echo(datagram);
    unanswered.clear();
  });
  sender.setInterval(kDatagramIntervalMs);
  QObject::connect(&sender, &QTimer::timeout, [&] {
    if (sent >= kDatagrams) return sender.stop();
    const QByteArray datagram = QByteArray::number(sent++);
    ice.send({reinterpret_cast<const std::uint8_t*>(datagram.constData()), std::size_t(datagram.size())});
  });
  if (const auto why = ice.start(servers, pacing)) {
    std::cout << "no path: " << *why << std::endl;
    return 4;
  }
  look.start();
  return QCoreApplication::exec();
}
