// A lobby given a certificate speaks wss:// and answers over it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSslError>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/lobby/test_client.h"

namespace vantorra::lobby {
namespace {

using testing::TestClient;
using testing::typed;
using testing::waitUntil;

TEST(SecureLobbyTest, WithACertificateItListensOnWssAndAnswers) {
  testing::application();
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  // Without openssl there is no way to make a certificate here, so the test is skipped rather than
  // failed.
  if (openssl.isEmpty()) GTEST_SKIP() << "openssl is not installed: no certificate to make";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString certificate = scratch.filePath(QStringLiteral("lobby.pem"));
  const QString key = scratch.filePath(QStringLiteral("lobby.key"));
  // A certificate of its own, made for this run only.
  ASSERT_EQ(QProcess::execute(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                        certificate, "-days", "1", "-subj", "/CN=localhost"}),
            0);
  // --turn-secret-file is one of the options the lobby requires, so a one-line file is written for
  // it.
  QFile secret(scratch.filePath(QStringLiteral("secret")));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("s\n");
  secret.close();

  QProcess lobby;
  // Port 0 lets the system pick a free port, and the test then reads the address from the lobby's
  // first line of standard output.
  lobby.start(QStringLiteral(VANTORRA_LOBBY_PATH),
              {"--listen", "127.0.0.1:0", "--turn", "192.0.2.1:3478", "--turn-secret-file", secret.fileName(), "--cert",
               certificate, "--key", key});
  QByteArray said;
  // Output may arrive in pieces, so it is gathered until a whole line is there.
  ASSERT_TRUE(waitUntil([&] {
    said += lobby.readAllStandardOutput();
    return said.contains('\n');
  })) << lobby.readAllStandardError().constData();
  ASSERT_TRUE(said.startsWith("listening on wss://127.0.0.1:")) << said.constData();

  TestClient client(QString::fromLatin1(said.mid(13).trimmed()));
  // The certificate is its own, not one a player's system trusts.
  QObject::connect(&client.socket(), &QWebSocket::sslErrors,
                   [&client](const QList<QSslError>&) { client.socket().ignoreSslErrors(); });
  // The sslErrors handler is connected before this wait runs the event loop, so the handshake on
  // the self-made certificate can still complete.
  ASSERT_TRUE(client.connected());
  client.send(typed("ping"));
  EXPECT_EQ(client.next(), typed("pong"));

  lobby.terminate();
  lobby.waitForFinished(5000);
}

}  // namespace
}  // namespace vantorra::lobby
