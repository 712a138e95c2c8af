#include "net/udp_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QUdpSocket>
#include <functional>
#include <memory>

#include "match/match.h"
#include "net/version.h"
#include "online/protocol.h"
#include "tests/net/event_loop.h"

namespace vantorra::net {
namespace {

using net_testing::application;
using net_testing::eventually;

constexpr std::size_t kReadSize = online::kLargestPacket + 1;

// One application object for the event loop of every test.
// Runs the event loop until the condition holds or the time passes.
TEST(UdpTransportTest, APortAnotherHostHoldsIsRefusedWithAReason) {
  application();
  UdpTransport first(0, kReadSize);
  ASSERT_EQ(first.open(), std::nullopt);
  UdpTransport second(first.localPort(), kReadSize);
  const auto why = second.open();
  ASSERT_TRUE(why.has_value());
  EXPECT_TRUE(why->starts_with("cannot wait on port " + std::to_string(first.localPort()) + ": ")) << *why;
}

TEST(UdpTransportTest, AHostNameThatResolvesToNothingFailsWithItsName) {
  application();
  UdpTransport guest(Destination{"no-such-host.invalid", 7500}, kReadSize);
  std::optional<std::string> failed;
  bool known = false;
  guest.onFailed = [&](const std::string& why) { failed = why; };
  guest.onPeerKnown = [&](const Peer&) { known = true; };
  ASSERT_EQ(guest.open(), std::nullopt);
  ASSERT_TRUE(eventually([&] { return failed.has_value(); }, 10'000));
  EXPECT_TRUE(failed->starts_with("cannot find the host no-such-host.invalid")) << *failed;
  EXPECT_FALSE(known);
}

TEST(UdpTransportTest, AnAddressJoinsAtOnceWithoutALookUp) {
  application();
  UdpTransport guest(Destination{"127.0.0.1", 7599}, kReadSize);
  std::optional<Peer> known;
  guest.onPeerKnown = [&](const Peer& host) { known = host; };
  ASSERT_EQ(guest.open(), std::nullopt);
  ASSERT_TRUE(eventually([&] { return known.has_value(); }, 1000));
  EXPECT_EQ(*known, "127.0.0.1:7599");
  EXPECT_EQ(guest.destinationText(), "127.0.0.1:7599");
}

// What comes in is handed over with its sender, whoever it is: choosing whom to hear is the match's.
TEST(UdpTransportTest, AHostReceivesEveryDatagramWithItsSender) {
  application();
  UdpTransport host(0, kReadSize);
  ASSERT_EQ(host.open(), std::nullopt);
  QUdpSocket stranger;
  ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
  for (int i = 0; i < 3; ++i) stranger.writeDatagram(QByteArray("datagram"), QHostAddress::LocalHost, host.localPort());
  std::vector<Received> received;
  EXPECT_TRUE(eventually([&] {
    for (Received& datagram : host.receive()) received.push_back(std::move(datagram));
    return received.size() == 3;
  }));
  ASSERT_FALSE(received.empty());
  EXPECT_TRUE(received.front().from.ends_with(std::string(":").append(std::to_string(stranger.localPort()))))
      << received.front().from;
  EXPECT_EQ(std::string(received.front().bytes.begin(), received.front().bytes.end()), "datagram");
  // An answer goes back to the sender as written.
  const std::uint8_t answer[] = {1, 2, 3};
  host.send(received.front().from, answer);
  EXPECT_TRUE(eventually([&] { return stranger.hasPendingDatagrams(); }));
}

// A connected socket that a closed port bounced a datagram off is readable with no datagram; Qt then
// stops telling of the datagrams that follow. The guest's transport still reads them.
TEST(UdpTransportTest, AGuestReadsWhatComesAfterItsPeersPortWasClosedForAWhile) {
  application();
  auto peer = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(peer->bind(QHostAddress::LocalHost, 0));
  const std::uint16_t port = peer->localPort();
  UdpTransport guest(Destination{"127.0.0.1", port}, kReadSize);
  std::optional<Peer> host;
  guest.onPeerKnown = [&](const Peer& known) { host = known; };
  ASSERT_EQ(guest.open(), std::nullopt);
  ASSERT_TRUE(eventually([&] { return host.has_value(); }));
  const std::uint8_t hello[] = {1};
  guest.send(*host, hello);
  ASSERT_TRUE(eventually([&] { return peer->hasPendingDatagrams(); })) << "nothing reached the peer";
  // The peer's port closes; the guest's next datagrams bounce off it.
  peer.reset();
  // The bounce shows as the error of a send or of a read, whichever comes first; the guest is told once.
  bool toldClosed = false;
  guest.onFailed = [&](const std::string&) { toldClosed = true; };
  ASSERT_TRUE(eventually([&] {
    guest.send(*host, hello);
    guest.receive();
    return toldClosed || guest.sendErrors() > 0;
  })) << "nothing bounced";
  peer = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(peer->bind(QHostAddress::LocalHost, port));
  for (int i = 0; i < 3; ++i) peer->writeDatagram(QByteArray("after"), QHostAddress::LocalHost, guest.localPort());
  std::size_t received = 0;
  EXPECT_TRUE(eventually([&] {
    received += guest.receive().size();
    return received == 3;
  })) << received;
}

// ---- the match over it ---------------------------------------------------

match::Settings guestOf(std::uint16_t port) {
  match::Settings settings;
  settings.hosting = false;
  settings.destination = {"127.0.0.1", port};
  return settings;
}

TEST(MatchOverUdp, AGuestWhoseHelloFindsAClosedPortEndsAtOnce) {
  application();
  // A port that was free a moment ago: nothing listens there now.
  std::uint16_t closedPort = 0;
  {
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    closedPort = probe.localPort();
  }
  match::Match guest(guestOf(closedPort));
  std::optional<match::Ending> ended;
  guest.onEnded = [&](const match::Ending& ending) { ended = ending; };
  ASSERT_EQ(guest.start(), std::nullopt);
  // Well before the 10 s of waiting for a welcome.
  ASSERT_TRUE(eventually([&] { return ended.has_value(); }, 3000));
  EXPECT_TRUE(ended->message.starts_with("nothing answers on 127.0.0.1:")) << ended->message;
  EXPECT_EQ(ended->exitStatus(), 4);
}

TEST(MatchOverUdp, AHostFeedsTheSessionEveryDatagramBeforeAGuestIsTaken) {
  application();
  auto transport = std::make_unique<UdpTransport>(0, kReadSize);
  UdpTransport& udp = *transport;
  match::Settings settings;
  settings.portMapping = false;
  match::Match host(settings, std::move(transport));
  ASSERT_EQ(host.start(), std::nullopt);
  QUdpSocket stranger;
  for (int i = 0; i < 3; ++i)
    stranger.writeDatagram(QByteArray("not a packet"), QHostAddress::LocalHost, udp.localPort());
  // The session refuses what its reader refuses; no guest is taken for it.
  EXPECT_TRUE(eventually([&] { return host.session().counters().droppedMalformed == 3; }))
      << host.session().counters().droppedMalformed;
  EXPECT_EQ(host.session().state(), online::State::Synchronising);
  EXPECT_EQ(host.droppedForeign(), 0);
}

// Two matches over the loopback meet; a third machine's hello then hears "full" and is dropped.
TEST(MatchOverUdp, AHostTakesOneGuestAndAnswersAnotherFull) {
  application();
  auto transport = std::make_unique<UdpTransport>(0, kReadSize);
  UdpTransport& udp = *transport;
  match::Settings settings;
  settings.portMapping = false;
  match::Match host(settings, std::move(transport));
  ASSERT_EQ(host.start(), std::nullopt);
  match::Match guest(guestOf(udp.localPort()));
  ASSERT_EQ(guest.start(), std::nullopt);
  ASSERT_TRUE(eventually([&] { return host.started() && guest.started(); }, 5000));
  match::Match late(guestOf(udp.localPort()));
  std::optional<match::Ending> ended;
  late.onEnded = [&](const match::Ending& ending) { ended = ending; };
  ASSERT_EQ(late.start(), std::nullopt);
  ASSERT_TRUE(eventually([&] { return ended.has_value(); }, 5000));
  EXPECT_EQ(ended->reason, online::EndReason::HostFull);
  EXPECT_EQ(ended->exitStatus(), 4);
  EXPECT_GE(host.refusedFull(), 1);
  EXPECT_GE(host.droppedForeign(), 1);
  EXPECT_EQ(host.session().state(), online::State::Running);
}

}  // namespace
}  // namespace vantorra::net
