#include "net/udp_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <memory>
#include <variant>
#include <vector>

#include "net/version.h"

namespace vantorra::net {
namespace {

// One application object for the event loop of every test.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "vantorra_net_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

online::Settings hostSettings() {
  online::Settings settings;
  settings.role = online::Role::Host;
  settings.nonce = randomNonce();
  settings.gameVersion = gameVersion();
  return settings;
}

// Runs the event loop until the condition holds or two seconds pass.
bool eventually(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

TEST(UdpTransportTest, APortAnotherHostHoldsIsRefusedWithAReason) {
  application();
  UdpTransport first;
  ASSERT_EQ(first.listen(0), std::nullopt);
  UdpTransport second;
  const auto why = second.listen(first.localPort());
  ASSERT_TRUE(why.has_value());
  EXPECT_TRUE(why->starts_with("cannot wait on port " + std::to_string(first.localPort()) + ": ")) << *why;
}

TEST(UdpTransportTest, AHostNameThatResolvesToNothingFailsWithItsName) {
  application();
  UdpTransport guest;
  QSignalSpy failed(&guest, &UdpTransport::failed);
  QSignalSpy resolved(&guest, &UdpTransport::resolved);
  guest.join({"no-such-host.invalid", 7500});
  ASSERT_TRUE(failed.wait(10'000));
  EXPECT_TRUE(failed.front().front().toString().startsWith("cannot find the host no-such-host.invalid"));
  EXPECT_EQ(resolved.count(), 0);
}

TEST(UdpTransportTest, AnAddressJoinsAtOnceWithoutALookUp) {
  application();
  UdpTransport guest;
  QSignalSpy resolved(&guest, &UdpTransport::resolved);
  guest.join({"127.0.0.1", 7599});
  ASSERT_TRUE(resolved.wait(1000));
  EXPECT_EQ(guest.peerText(), "127.0.0.1:7599");
}

TEST(UdpTransportTest, AGuestWhoseHelloFindsAClosedPortFailsAtOnce) {
  application();
  // A port that was free a moment ago: nothing listens there now.
  std::uint16_t closedPort = 0;
  {
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    closedPort = probe.localPort();
  }
  UdpTransport guest;
  online::Settings settings = hostSettings();
  settings.role = online::Role::Guest;
  online::Session session(settings, guest);
  QObject::connect(&guest, &UdpTransport::resolved, [&] { guest.attach(session); });
  QSignalSpy failed(&guest, &UdpTransport::failed);
  guest.join({"127.0.0.1", closedPort});
  // Well before the session's own 10 s of waiting for a welcome.
  ASSERT_TRUE(failed.wait(3000));
  EXPECT_TRUE(failed.front().front().toString().startsWith("nothing answers on 127.0.0.1:"));
}

TEST(UdpTransportTest, AHostFeedsTheSessionEveryDatagramBeforeAGuestIsTaken) {
  application();
  UdpTransport host;
  ASSERT_EQ(host.listen(0), std::nullopt);
  online::Session session(hostSettings(), host);
  host.attach(session);
  QUdpSocket stranger;
  const QByteArray junk("not a packet");
  for (int i = 0; i < 3; ++i) stranger.writeDatagram(junk, QHostAddress::LocalHost, host.localPort());
  // The session refuses what its reader refuses; no guest is taken for it.
  EXPECT_TRUE(eventually([&] { return session.counters().droppedMalformed == 3; }))
      << session.counters().droppedMalformed;
  EXPECT_EQ(session.state(), online::State::Synchronising);
  EXPECT_EQ(host.counters().droppedForeign, 0);
}

// Once the host plays, a second guest hears from the host's session that it is full, and reaches nothing else.
TEST(UdpTransportTest, ASecondGuestIsToldByTheHostsSessionThatItIsFull) {
  application();
  UdpTransport host;
  ASSERT_EQ(host.listen(0), std::nullopt);
  online::Session hostSession(hostSettings(), host);
  host.attach(hostSession);
  UdpTransport guest;
  online::Settings guestSettings = hostSettings();
  guestSettings.role = online::Role::Guest;
  online::Session guestSession(guestSettings, guest);
  QObject::connect(&guest, &UdpTransport::resolved, [&] { guest.attach(guestSession); });
  guest.join({"127.0.0.1", host.localPort()});
  ASSERT_TRUE(eventually([&] { return guestSession.state() == online::State::Running; }));

  QUdpSocket second;
  ASSERT_TRUE(second.bind(QHostAddress::LocalHost, 0));
  const std::vector<std::uint8_t> hello = online::write(online::Hello{online::kProtocolVersion, 77, gameVersion()});
  second.writeDatagram(reinterpret_cast<const char*>(hello.data()), static_cast<qint64>(hello.size()),
                       QHostAddress::LocalHost, host.localPort());
  ASSERT_TRUE(eventually([&] { return second.hasPendingDatagrams(); })) << "no answer";
  const QByteArray answer = second.receiveDatagram().data();
  const online::ReadResult read = online::read(
      std::span(reinterpret_cast<const std::uint8_t*>(answer.constData()), static_cast<std::size_t>(answer.size())));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(std::get<online::Refusal>(read.packet()),
            (online::Refusal{77, online::RefusalReason::HostFull, online::kProtocolVersion, gameVersion()}));
  EXPECT_EQ(host.counters().refusedFull, 1);
  EXPECT_EQ(host.counters().droppedForeign, 1);
  EXPECT_EQ(hostSession.state(), online::State::Running);
}

TEST(UdpTransportTest, DatagramsBeforeASessionIsAttachedAreDroppedAndCounted) {
  application();
  UdpTransport host;
  ASSERT_EQ(host.listen(0), std::nullopt);
  QUdpSocket stranger;
  stranger.writeDatagram(QByteArray("early"), QHostAddress::LocalHost, host.localPort());
  EXPECT_TRUE(eventually([&] { return host.counters().droppedForeign == 1; }));
}

// A connected socket that a closed port bounced a datagram off is readable with no datagram; Qt then
// stops telling of the datagrams that follow. The guest's transport still reads them.
TEST(UdpTransportTest, AGuestReadsWhatComesAfterItsPeersPortWasClosedForAWhile) {
  application();
  auto peer = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(peer->bind(QHostAddress::LocalHost, 0));
  const std::uint16_t port = peer->localPort();
  UdpTransport guest;
  online::Settings settings = hostSettings();
  settings.role = online::Role::Guest;
  online::Session session(settings, guest);
  QObject::connect(&guest, &UdpTransport::resolved, [&] { guest.attach(session); });
  guest.join({"127.0.0.1", port});
  ASSERT_TRUE(eventually([&] { return peer->hasPendingDatagrams(); })) << "no hello reached the peer";
  // The peer's port closes; the guest's next hellos bounce off it.
  peer.reset();
  ASSERT_TRUE(eventually([&] { return guest.counters().sendErrors > 0; })) << "no hello bounced";
  peer = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(peer->bind(QHostAddress::LocalHost, port));
  const QByteArray junk("not a packet");
  for (int i = 0; i < 3; ++i) peer->writeDatagram(junk, QHostAddress::LocalHost, guest.localPort());
  EXPECT_TRUE(eventually([&] { return session.counters().droppedMalformed == 3; }))
      << session.counters().droppedMalformed;
}

}  // namespace
}  // namespace vantorra::net
