// Two lobby processes sharing one Redis serve one pool of rooms: a host on one
// and a guest on the other are matched and pass their signals both ways.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "tests/lobby/test_client.h"

namespace vantorra::lobby {
namespace {

using testing::TestClient;
using testing::typed;
using testing::waitUntil;

// A port free on the loopback just now.
quint16 freePort() {
  // Listening on port 0 makes the system choose a port, which is read back. The probe closes when
  // it goes out of scope, leaving the port for Redis.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

class SharedPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::application();
    const QString redisServer = QStandardPaths::findExecutable(QStringLiteral("redis-server"));
    if (redisServer.isEmpty()) GTEST_SKIP() << "redis-server is not installed (tools/setup.sh test installs it)";
    ASSERT_TRUE(scratch_.isValid());
    redisPort_ = freePort();
    redis_.setProgram(redisServer);
    // An empty --save and --appendonly no keep Redis from writing snapshots or a log, and --dir
    // puts any file it does write in the scratch directory.
    redis_.setArguments({"--port", QString::number(redisPort_), "--bind", "127.0.0.1", "--save", "", "--appendonly",
                         "no", "--dir", scratch_.path()});
    redis_.start();
    ASSERT_TRUE(redis_.waitForStarted(5000));
    // waitForStarted only says the process launched. This loop waits up to 10 s for a TCP
    // connection to the port to succeed, so the lobbies start only once Redis accepts connections.
    ASSERT_TRUE(waitUntil([this] { return redis_.state() == QProcess::Running && probeRedis(); }, 10000))
        << "redis-server did not start: " << redis_.readAllStandardOutput().constData();

    QFile secret(scratch_.filePath(QStringLiteral("secret")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("shared-secret\n");
    secret.close();
    for (auto& lobby : lobbies_) {
      lobby = std::make_unique<QProcess>();
      lobby->setProgram(QStringLiteral(VANTORRA_LOBBY_PATH));
      lobby->setArguments({"--listen", "127.0.0.1:0", "--turn", "192.0.2.1:3478", "--turn-secret-file",
                           secret.fileName(), "--redis", "127.0.0.1:" + QString::number(redisPort_)});
      lobby->start();
      ASSERT_TRUE(lobby->waitForStarted(5000));
    }
    // The output is read only after both lobbies were started, so the two come up side by side.
    // Each URL is what follows the 13 characters of "listening on ".
    for (int i = 0; i < 2; ++i) {
      QByteArray said;
      ASSERT_TRUE(waitUntil([&] {
        said += lobbies_[i]->readAllStandardOutput();
        return said.contains('\n');
      })) << "lobby "
          << i << " said: " << said.constData() << lobbies_[i]->readAllStandardError().constData();
      ASSERT_TRUE(said.startsWith("listening on ws://127.0.0.1:")) << said.constData();
      urls_[i] = QString::fromLatin1(said.mid(13).trimmed());
    }
  }

  bool probeRedis() {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, redisPort_);
    return socket.waitForConnected(200);
  }

  // A lobby pointer is null when SetUp stopped before creating it, and Redis may never have
  // started, hence both checks.
  void TearDown() override {
    for (auto& lobby : lobbies_)
      if (lobby) {
        lobby->terminate();
        lobby->waitForFinished(5000);
      }
    if (redis_.state() != QProcess::NotRunning) {
      redis_.terminate();
      redis_.waitForFinished(5000);
    }
  }

  QTemporaryDir scratch_;
  quint16 redisPort_ = 0;
  QProcess redis_;
  std::unique_ptr<QProcess> lobbies_[2];
  QString urls_[2];
};

// Builds a message of the given type with one string field; for example, with("join", "code", c)
// gives {"type": "join", "code": c}.
QJsonObject with(const char* type, const char* field, const QString& value) {
  QJsonObject message = typed(type);
  message[QString::fromLatin1(field)] = value;
  return message;
}

TEST_F(SharedPoolTest, HostOnOneLobbyGuestOnTheOtherAreMatchedAndSignalBothWays) {
  TestClient host(urls_[0]);
  TestClient guest(urls_[1]);
  ASSERT_TRUE(host.connected());
  ASSERT_TRUE(guest.connected());
  QJsonObject hostRequest = typed("host");
  hostRequest[QStringLiteral("listed")] = true;
  hostRequest[QStringLiteral("name")] = QStringLiteral("Across");
  host.send(hostRequest);
  // The host's first reply carries the six-character room code the guest joins by.
  const QString code = host.next().value(QStringLiteral("code")).toString();
  ASSERT_EQ(code.size(), 6);

  // The other lobby lists it, and knows its code.
  guest.send(typed("list"));
  const QJsonObject rooms = guest.next();
  // Redis is fresh for each test, so the one listed room is the host's.
  EXPECT_EQ(rooms.value(QStringLiteral("rooms")).toArray().first().toObject().value(QStringLiteral("code")).toString(),
            code);
  guest.send(with("join", "code", code));
  const QJsonObject forGuest = guest.next();
  const QJsonObject forHost = host.next();
  ASSERT_EQ(forGuest.value(QStringLiteral("role")).toString(), QStringLiteral("guest"))
      << forGuest.value("reason").toString().toStdString();
  ASSERT_EQ(forHost.value(QStringLiteral("role")).toString(), QStringLiteral("host"));
  // Both sides receive the same key, which decodes from base64 to 32 bytes.
  EXPECT_EQ(forGuest.value(QStringLiteral("key")), forHost.value(QStringLiteral("key")));
  EXPECT_EQ(QByteArray::fromBase64(forHost.value(QStringLiteral("key")).toString().toLatin1()).size(), 32);

  // Signals cross from one lobby to the other and arrive unchanged, with type and data both
  // intact.
  guest.send(with("signal", "data", QStringLiteral("from the guest")));
  EXPECT_EQ(host.next(), with("signal", "data", QStringLiteral("from the guest")));
  host.send(with("signal", "data", QStringLiteral("from the host")));
  EXPECT_EQ(guest.next(), with("signal", "data", QStringLiteral("from the host")));

  // A third player on either lobby finds the room full, then gone once the guest leaves.
  TestClient third(urls_[0]);
  ASSERT_TRUE(third.connected());
  third.send(with("join", "code", code));
  // The third player is on the host's lobby while the guest joined through the other, so this
  // lobby knows of a join it did not handle.
  EXPECT_EQ(third.next(), with("error", "reason", QStringLiteral("room full")));
  guest.send(typed("leave"));
  EXPECT_EQ(host.next(), typed("peer-left"));
  third.send(with("join", "code", code));
  // Receiving peer-left before this join makes sure the leave was handled first.
  EXPECT_EQ(third.next(), with("error", "reason", QStringLiteral("unknown room")));
}

}  // namespace
}  // namespace vantorra::lobby
