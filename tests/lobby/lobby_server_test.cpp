/*
 * Tests LobbyServer end to end over WebSockets on the loopback, with its rooms held in the process
 * by a LocalRoomPool. Each test starts a fresh lobby, opens TestClients against its url, sends
 * JSON objects and reads each client's replies in order with next(). Hosting returns a
 * six-character code. Joining that code matches the pair and gives both the same key and their own
 * TURN credentials. From then on, signals pass between the two until one leaves, disconnects,
 * sends something malformed or falls silent, and then the other hears peer-left.
 */
#include "lobby/lobby_server.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <memory>

#include "lobby/local_room_pool.h"
#include "lobby/turn_credentials.h"
#include "tests/lobby/test_client.h"

namespace vantorra::lobby {
namespace {

using testing::TestClient;
using testing::typed;

// Both the lobby and the matching test use this, so the test can recompute the password the lobby
// sends through turnCredentials and compare the two.
const QByteArray kSecret = "test-turn-secret";

// A lobby on the loopback with its rooms in the process, and its players' clients.
class LobbyServerTest : public ::testing::Test {
 protected:
  // silentAfter is how long a client may say nothing before it is dropped; the default minute
  // keeps every test but the silent one clear of it.
  void start(std::chrono::milliseconds silentAfter = std::chrono::seconds(60)) {
    testing::application();
    LobbySettings settings;
    settings.turn = HostPort{"turn.example.org", 3478};
    settings.turnSecret = kSecret;
    settings.silentAfter = silentAfter;
    lobby_ = std::make_unique<LobbyServer>(settings, std::make_unique<LocalRoomPool>());
    // Port 0 lets the system pick a free port; listen returns a reason only when it fails, which
    // the assertion prints.
    const auto why = lobby_->listen(HostPort{"127.0.0.1", 0});
    ASSERT_FALSE(why.has_value()) << why->toStdString();
  }
  void SetUp() override { start(); }

  // EXPECT rather than ASSERT, since the helper returns a value; a client that failed to connect
  // is still handed back.
  std::unique_ptr<TestClient> client() {
    auto made = std::make_unique<TestClient>(lobby_->url());
    EXPECT_TRUE(made->connected());
    return made;
  }

  // A host with its room's code.
  QString host(TestClient& host, bool listed = false, const QString& name = {}) {
    // listed is always sent, and name only when one is given, so an empty name is left to the
    // reader's default.
    QJsonObject request = typed("host");
    request[QStringLiteral("listed")] = listed;
    if (!name.isEmpty()) request[QStringLiteral("name")] = name;
    host.send(request);
    // The first reply to a host must be its room; value().toString() gives an empty code if the
    // reply is anything else.
    const QJsonObject room = host.next();
    EXPECT_EQ(room.value(QStringLiteral("type")).toString(), QStringLiteral("room"));
    return room.value(QStringLiteral("code")).toString();
  }

  static QJsonObject joinWith(const QString& code) {
    QJsonObject join = typed("join");
    join[QStringLiteral("code")] = code;
    return join;
  }
  static QJsonObject signalWith(const QString& data) {
    QJsonObject signal = typed("signal");
    signal[QStringLiteral("data")] = data;
    return signal;
  }

  // Owned by the fixture and destroyed with it after each test, so no room outlives its test.
  std::unique_ptr<LobbyServer> lobby_;
};

TEST_F(LobbyServerTest, HostAndGuestAreMatchedPassSignalsBothWaysAndHearWhenOneLeaves) {
  auto hostClient = client();
  auto guestClient = client();
  const QString code = host(*hostClient);
  // ASSERT, since every later step needs a real code.
  ASSERT_EQ(code.size(), 6);

  // The code as a person types it, in small letters.
  guestClient->send(joinWith(code.toLower()));
  const QJsonObject forGuest = guestClient->next();
  const QJsonObject forHost = hostClient->next();
  ASSERT_EQ(forGuest.value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  ASSERT_EQ(forHost.value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  EXPECT_EQ(forHost.value(QStringLiteral("role")).toString(), QStringLiteral("host"));
  EXPECT_EQ(forGuest.value(QStringLiteral("role")).toString(), QStringLiteral("guest"));
  // One fresh 32-byte key for both.
  const QString key = forHost.value(QStringLiteral("key")).toString();
  // The key travels as base64 and must decode to 32 bytes.
  EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32);
  EXPECT_EQ(forGuest.value(QStringLiteral("key")).toString(), key);
  for (const QJsonObject& matched : {forHost, forGuest}) {
    EXPECT_EQ(matched.value(QStringLiteral("stun")).toString(), QStringLiteral("turn.example.org:3478"));
    EXPECT_EQ(matched.value(QStringLiteral("turn")).toString(), QStringLiteral("turn.example.org:3478"));
    // TURN credentials the TURN server accepts: ten minutes and a match ahead, signed with the shared secret.
    const qint64 expires = matched.value(QStringLiteral("expires")).toInteger();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With now at 1000 s, expires must lie in 1600 to 8200: at least ten minutes ahead and at most
    // two hours.
    EXPECT_GE(expires, now + 10 * 60);
    EXPECT_LE(expires, now + 2 * 3600);
    const QString username = matched.value(QStringLiteral("username")).toString();
    // The username is expires, a colon and a name; turnCredentials over kSecret and that name part
    // must give the same password the lobby sent.
    EXPECT_TRUE(username.startsWith(QString::number(expires) + ':')) << username.toStdString();
    EXPECT_EQ(matched.value(QStringLiteral("password")).toString(),
              turnCredentials(kSecret, username.section(':', 1), expires).password);
    // The shared secret itself never reaches a client.
    EXPECT_FALSE(matched.contains(QStringLiteral("secret")));
  }
  // Each side gets its own username, though the key is one for both.
  EXPECT_NE(forHost.value(QStringLiteral("username")), forGuest.value(QStringLiteral("username")));

  // Signals pass in both directions with their data unchanged, wrapped again as type signal.
  guestClient->send(signalWith(QStringLiteral("candidate 1 udp 2130706431 192.0.2.5 50000 typ host")));
  EXPECT_EQ(hostClient->next(),
            (QJsonObject{{"type", "signal"}, {"data", "candidate 1 udp 2130706431 192.0.2.5 50000 typ host"}}));
  hostClient->send(signalWith(QStringLiteral("ufrag:pwd")));
  EXPECT_EQ(guestClient->next(), (QJsonObject{{"type", "signal"}, {"data", "ufrag:pwd"}}));

  hostClient->send(typed("leave"));
  EXPECT_EQ(guestClient->next(), typed("peer-left"));
  // The room is gone with its host.
  auto late = client();
  // Even the exact code that was matched now finds nothing.
  late->send(joinWith(code));
  EXPECT_EQ(late->next(), (QJsonObject{{"type", "error"}, {"reason", "unknown room"}}));
}

TEST_F(LobbyServerTest, GuestDisconnectingIsPeerLeftForTheHost) {
  auto hostClient = client();
  auto guestClient = client();
  guestClient->send(joinWith(host(*hostClient)));
  ASSERT_EQ(hostClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  // Closing the socket, with no leave sent, is heard by the host the same way.
  guestClient->socket().close();
  EXPECT_EQ(hostClient->next(), typed("peer-left"));
}

TEST_F(LobbyServerTest, UnknownCodeAndFullRoomAreRefusedAndTheConnectionStays) {
  auto hostClient = client();
  auto guestClient = client();
  auto thirdClient = client();
  const QString code = host(*hostClient);
  // A wrong code is picked whatever the host got: ABCDEF, or ABCDEG if ABCDEF is the host's code,
  // so this join cannot land in the real room by chance.
  thirdClient->send(joinWith(code == QStringLiteral("ABCDEF") ? QStringLiteral("ABCDEG") : QStringLiteral("ABCDEF")));
  EXPECT_EQ(thirdClient->next(), (QJsonObject{{"type", "error"}, {"reason", "unknown room"}}));
  guestClient->send(joinWith(code));
  ASSERT_EQ(guestClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  // A room holds two: once matched, a third join with the right code is room full.
  thirdClient->send(joinWith(code));
  EXPECT_EQ(thirdClient->next(), (QJsonObject{{"type", "error"}, {"reason", "room full"}}));
  // Refusals leave the connection open, as the pong answering this ping shows.
  thirdClient->send(typed("ping"));
  EXPECT_EQ(thirdClient->next(), typed("pong"));
  // A signal before any match goes nowhere, and says so.
  thirdClient->send(signalWith(QStringLiteral("x")));
  EXPECT_EQ(thirdClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("error"));
  EXPECT_FALSE(thirdClient->closed());
}

TEST_F(LobbyServerTest, TwentyWrongCodesAMinuteThenEvenARightOneIsRefused) {
  auto hostClient = client();
  const QString code = host(*hostClient);
  auto guesser = client();
  // A well-formed wrong code and a string that is no code both count, so after 20 of them the 21st
  // join is refused even with the right code.
  for (int i = 0; i < 20; ++i) {
    guesser->send(joinWith(i % 2 == 0 ? QStringLiteral("ZZZZZ2") : QStringLiteral("not a code")));
    ASSERT_EQ(guesser->next(), (QJsonObject{{"type", "error"}, {"reason", "unknown room"}})) << i;
  }
  guesser->send(joinWith(code));
  EXPECT_EQ(guesser->next(), (QJsonObject{{"type", "error"}, {"reason", "too many joins"}}));
  // Unlike a malformed or oversized message, this refusal keeps the connection open.
  EXPECT_FALSE(guesser->closed());
}

TEST_F(LobbyServerTest, OversizedMessageIsRefusedWithItsReasonAndClosed) {
  auto bystander = client();
  auto sender = client();
  // 65536 characters of data plus the JSON around them passes the 64 KiB message limit, and the
  // reply names that limit, not the 16 KiB one for signals.
  sender->send(signalWith(QString(64 * 1024, 'x')));
  const QJsonObject error = sender->next();
  EXPECT_EQ(error.value(QStringLiteral("type")).toString(), QStringLiteral("error"));
  EXPECT_TRUE(error.value(QStringLiteral("reason")).toString().contains(QLatin1String("larger than 64 KiB")))
      << error.value(QStringLiteral("reason")).toString().toStdString();
  EXPECT_TRUE(sender->closedWithin(5000));
  // The close carries the too-much-data code, not a normal close.
  EXPECT_EQ(sender->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
  // Others are not touched.
  bystander->send(typed("ping"));
  EXPECT_EQ(bystander->next(), typed("pong"));
}

TEST_F(LobbyServerTest, MalformedMessageIsRefusedWithItsReasonAndClosed) {
  auto hostClient = client();
  auto guestClient = client();
  guestClient->send(joinWith(host(*hostClient)));
  ASSERT_EQ(hostClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  // Sent as raw text so that data can be a number, which the JSON helper would not produce.
  guestClient->sendText(QStringLiteral("{\"type\":\"signal\",\"data\":42}"));
  // The guest's own matched reply is still queued ahead of the error, so it is read first.
  ASSERT_EQ(guestClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  EXPECT_EQ(guestClient->next(), (QJsonObject{{"type", "error"}, {"reason", "malformed: \"data\" is not a string"}}));
  EXPECT_TRUE(guestClient->closedWithin(5000));
  EXPECT_TRUE(guestClient->closeReason().contains(QLatin1String("malformed")));
  // Its peer hears it left, as from any other departure.
  EXPECT_EQ(hostClient->next(), typed("peer-left"));
}

TEST_F(LobbyServerTest, BinaryMessageIsMalformed) {
  auto sender = client();
  // Any binary frame is refused as malformed, whatever its bytes.
  sender->socket().sendBinaryMessage(QByteArray("\x01\x02", 2));
  EXPECT_TRUE(sender->next().value(QStringLiteral("reason")).toString().startsWith(QLatin1String("malformed: ")));
  EXPECT_TRUE(sender->closedWithin(5000));
}

TEST_F(LobbyServerTest, OnlyListedRoomsAreListedWhileOpen) {
  auto listedHost = client();
  auto unlistedHost = client();
  auto looker = client();
  const QString listedCode = host(*listedHost, true, QStringLiteral("Dojo"));
  // The unlisted room's code is dropped; that room must not appear in the list.
  host(*unlistedHost, false);
  looker->send(typed("list"));
  EXPECT_EQ(looker->next(), (QJsonObject{{"type", "rooms"},
                                         {"rooms", QJsonArray{QJsonObject{{"code", listedCode}, {"name", "Dojo"}}}}}));
  // Matched, it is open no more.
  looker->send(joinWith(listedCode));
  ASSERT_EQ(looker->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  auto another = client();
  another->send(typed("list"));
  EXPECT_EQ(another->next(), (QJsonObject{{"type", "rooms"}, {"rooms", QJsonArray{}}}));
}

TEST_F(LobbyServerTest, HostingTwiceIsRefused) {
  auto hostClient = client();
  host(*hostClient);
  hostClient->send(typed("host"));
  EXPECT_EQ(hostClient->next(), (QJsonObject{{"type", "error"}, {"reason", "already in a room"}}));
}

class SilentLobbyTest : public LobbyServerTest {
 protected:
  // The same lobby with silentAfter at 400 ms, so a silent client is dropped within the test's
  // time.
  void SetUp() override { start(std::chrono::milliseconds(400)); }
};

TEST_F(SilentLobbyTest, SilentClientIsDroppedAndItsPeerHearsItWhileAPingingOneStays) {
  auto hostClient = client();
  auto guestClient = client();
  guestClient->send(joinWith(host(*hostClient)));
  ASSERT_EQ(guestClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  ASSERT_EQ(hostClient->next().value(QStringLiteral("type")).toString(), QStringLiteral("matched"));
  // The host pings every 100 ms; the guest says nothing more.
  bool peerLeft = false;
  // At most 20 rounds of a ping and a 100 ms wait, about 2 s, five times the 400 ms limit; the
  // loop stops as soon as peer-left is heard.
  for (int i = 0; i < 20 && !peerLeft; ++i) {
    hostClient->send(typed("ping"));
    // allWithin returns every reply heard in the 100 ms, pongs and peer-left alike, so peer-left
    // is searched for among them.
    for (const QJsonObject& heard : hostClient->allWithin(100)) peerLeft = peerLeft || heard == typed("peer-left");
  }
  EXPECT_TRUE(peerLeft);
  EXPECT_TRUE(guestClient->closedWithin(2000));
  // Only the silent guest is closed, with a reason naming silence, while the host's pings keep it
  // connected.
  EXPECT_TRUE(guestClient->closeReason().contains(QLatin1String("silent")));
  EXPECT_FALSE(hostClient->closed());
}

}  // namespace
}  // namespace vantorra::lobby
