/*
 * Checks IceTransport end to end on one machine, with the Qt event loop driven by eventually.
 * TwoSides starts a host and a guest and waits for each to emit its signal text through
 * localSignal. The first test crosses those texts with addRemoteSignal, waits for pathChosen on
 * both, then sends bytes each way. The second feeds one side malformed signals and expects failed
 * with a one-line reason. The last checks turnCredentialsExpired on its own.
 */
#include "net/ice_transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>

#include "tests/net/event_loop.h"

namespace vantorra::net {
namespace {

using net_testing::application;
using net_testing::eventually;

// Two agents of this machine, without a STUN or TURN server: only their own addresses to check.
struct TwoSides {
  // The spies are members declared after the transports, so they exist before gather calls start
  // and catch the first emission of each signal.
  IceTransport host{true};
  IceTransport guest{false};
  QSignalSpy hostSignal{&host, &IceTransport::localSignal};
  QSignalSpy guestSignal{&guest, &IceTransport::localSignal};
  QSignalSpy hostFailed{&host, &IceTransport::failed};
  QSignalSpy guestFailed{&guest, &IceTransport::failed};

  bool gather() {
    application();
    // A start result that tests true ends gather with false at once, before any waiting on the
    // event loop.
    if (host.start({}) || guest.start({})) return false;
    return eventually([this] { return hostSignal.count() == 1 && guestSignal.count() == 1; });
  }
};

TEST(IceTransport, TwoAgentsFindADirectPathAndCarryDatagramsBothWays) {
  TwoSides sides;
  ASSERT_TRUE(sides.gather());
  // These spies are made after gathering because a path can only be chosen once each side holds
  // the other's signal.
  QSignalSpy hostPath(&sides.host, &IceTransport::pathChosen);
  QSignalSpy guestPath(&sides.guest, &IceTransport::pathChosen);
  // Each side gets the other's text: the first argument of that side's first localSignal emission.
  sides.host.addRemoteSignal(sides.guestSignal.at(0).at(0).toString());
  sides.guest.addRemoteSignal(sides.hostSignal.at(0).at(0).toString());
  ASSERT_TRUE(eventually([&] { return hostPath.count() == 1 && guestPath.count() == 1; }));
  // With no relay server given, both the pathChosen argument and relayed() are expected false,
  // which the struct comment ties to a direct path.
  EXPECT_FALSE(hostPath.at(0).at(0).toBool());
  EXPECT_FALSE(sides.guest.relayed());

  QSignalSpy atGuest(&sides.guest, &IceTransport::received);
  QSignalSpy atHost(&sides.host, &IceTransport::received);
  // A zero byte in the middle and a 255 at the end check that data passes as raw bytes, not as a C
  // string.
  const std::uint8_t hello[] = {1, 2, 3, 0, 255};
  sides.host.send(hello);
  ASSERT_TRUE(eventually([&] { return atGuest.count() >= 1; }));
  // The explicit length 5 keeps the embedded zero byte inside the expected QByteArray.
  EXPECT_EQ(atGuest.at(0).at(0).toByteArray(), QByteArray("\x01\x02\x03\x00\xff", 5));
  const std::uint8_t answer[] = {9};
  sides.guest.send(answer);
  ASSERT_TRUE(eventually([&] { return atHost.count() >= 1; }));
  EXPECT_EQ(atHost.at(0).at(0).toByteArray(), QByteArray("\x09", 1));
  EXPECT_EQ(sides.hostFailed.count() + sides.guestFailed.count(), 0);
}

// What the lobby passes from the other side is anyone's: none of these gives a path, and none crashes.
TEST(IceTransport, AnUnreadableSignalFailsWithOneLine) {
  // These credentials name a ufrag and a password but no candidate, so even this text alone must
  // fail, and it is reused below with bad candidates appended.
  const QString credentials =
      "m=application 9 ICE/SDP\nc=IN IP4 192.0.2.1\na=ice-ufrag:abcd\na=ice-pwd:abcdefghijklmnopqrstuv\n";
  for (const QString& signal : {QString("not a description"), QString("a=ice-ufrag:x\nm=application 1 ICE/SDP\n"),
                                QString(IceTransport::kMostSignalBytes + 1, u'a'), QString::fromLatin1("m=\0", 3),
                                credentials, credentials + "a=candidate:1 1 UDP 2015363327 999.1.1.1 70000 typ host\n",
                                credentials + "a=candidate:1 1 UDP 2015363327 192.0.2.1 9 typ nonsense\n",
                                "m=application 9 ICE/SDP\na=ice-ufrag:" + QString(300, u'u') + "\na=ice-pwd:" +
                                    QString(300, u'p') + "\na=candidate:1 1 UDP 2015363327 192.0.2.1 9 typ host\n"}) {
    // A fresh pair for each signal keeps one case's failure from being counted in the next.
    TwoSides sides;
    ASSERT_TRUE(sides.gather());
    sides.guest.addRemoteSignal(signal);
    // The first 400 characters of the signal are printed on failure, enough to tell the cases
    // apart without flooding the log.
    ASSERT_TRUE(eventually([&] { return sides.guestFailed.count() == 1; })) << signal.left(400).toStdString();
    EXPECT_FALSE(sides.guestFailed.at(0).at(0).toString().contains(u'\n'));
  }
}

TEST(IceTransport, RelayCredentialsExpireAtTheirUsernamesTime) {
  // The number before the colon in the username is compared with the given time: 1001 is past
  // 1000, 1000 is not, and a username with no such number is not reported as expired.
  EXPECT_TRUE(turnCredentialsExpired("1000:guest", 1001));
  EXPECT_FALSE(turnCredentialsExpired("1000:guest", 1000));
  EXPECT_FALSE(turnCredentialsExpired("guest", 1001));
}

}  // namespace
}  // namespace vantorra::net
