// vantorra-lobby: the rendezvous where players find each other by a room's code.
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "lobby/epoll_dispatcher.h"
#include "lobby/lobby_server.h"
#include "lobby/local_room_pool.h"
#include "lobby/options.h"
#include "lobby/redis_room_pool.h"

namespace {

using namespace vantorra::lobby;

// Exit status 2 marks a bad command line; failures once running exit with 1.
int refuse(const QString& why) {
  std::fprintf(stderr, "vantorra-lobby: %s\n%s\n", qPrintable(why), kLobbyUsage);
  return 2;
}

std::optional<QByteArray> readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt requires the main thread's dispatcher to be set before the application object exists.
  QCoreApplication::setEventDispatcher(new EpollDispatcher);
  QCoreApplication app(argc, argv);
  const auto parsed = parseLobbyOptions(app.arguments().mid(1));
  if (const auto* why = std::get_if<QString>(&parsed)) return refuse(*why);
  const LobbyOptions& options = std::get<LobbyOptions>(parsed);

  LobbySettings settings;
  settings.turn = options.turn;
  // The parser has already limited this to 1 through 3600 seconds.
  settings.silentAfter = std::chrono::seconds(options.silentAfterSeconds);
  const auto secret = readFile(options.turnSecretFile);
  if (!secret) return refuse(QStringLiteral("cannot read the TURN secret file '%1'").arg(options.turnSecretFile));
  // The file holds the secret as coturn's static-auth-secret has it: one line.
  settings.turnSecret = secret->trimmed();
  // A file that holds only whitespace is empty after trimming and is refused too.
  if (settings.turnSecret.isEmpty())
    return refuse(QStringLiteral("the TURN secret file '%1' is empty").arg(options.turnSecretFile));

  std::optional<QSslConfiguration> tls;
  if (!options.certificateFile.isEmpty()) {
    const auto certificate = readFile(options.certificateFile);
    const auto key = readFile(options.keyFile);
    if (!certificate || !key) return refuse(QStringLiteral("cannot read the certificate or its key"));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // fromData returns every PEM certificate in the file, so a chain with intermediates is kept
    // whole.
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certificate, QSsl::Pem);
    QSslKey privateKey(*key, QSsl::Rsa, QSsl::Pem);
    // The key is read as RSA first and, failing that, as EC.
    if (privateKey.isNull()) privateKey = QSslKey(*key, QSsl::Ec, QSsl::Pem);
    if (chain.isEmpty() || privateKey.isNull()) return refuse(QStringLiteral("the certificate or its key is not PEM"));
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(privateKey);
    // Connecting players are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls = configuration;
  }

  std::unique_ptr<RoomPool> pool;
  if (options.redis)
    pool = std::make_unique<RedisRoomPool>(*options.redis);
  else
    pool = std::make_unique<LocalRoomPool>();
  // Registered before anything runs, so losing the store at any point ends the event loop with
  // status 1.
  pool->onLost([](const QString& why) {
    std::fprintf(stderr, "vantorra-lobby: lost the room store: %s\n", qPrintable(why));
    QCoreApplication::exit(1);
  });
  // Taken before the pool moves into the lobby; the lobby owns it from here on, and this reference
  // stays valid while the lobby lives.
  RoomPool& rooms = *pool;
  LobbyServer lobby(settings, std::move(pool));
  // In the event loop, so that a failure can end it.
  QTimer::singleShot(0, [&] {
    rooms.whenReady([&] {
      // listen returns a reason only when it failed.
      if (const auto why = lobby.listen(options.listen, tls)) {
        std::fprintf(stderr, "vantorra-lobby: cannot listen on %s: %s\n", qPrintable(options.listen.text()),
                     qPrintable(*why));
        QCoreApplication::exit(1);
        return;
      }
      // With port 0 the URL carries the port actually bound.
      std::printf("listening on %s\n", qPrintable(lobby.url()));
      // Flushed so that a process reading stdout through a pipe sees the line at once.
      std::fflush(stdout);
    });
  });
  return app.exec();
}
