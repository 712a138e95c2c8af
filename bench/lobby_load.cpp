// The lobby under load: as many players as asked connect at once, half of them
// host a room each and the other half join those rooms by code. Prints the
// rooms matched, the time from a guest's join to its host hearing "matched"
// (50th and 99th percentile, and the worst), and each lobby's memory read from
// /proc while every player is still connected.
//   vantorra_lobby_load --rooms N --host-url URL [--guest-url URL] [--join-rate N] [--lobby-pid PID]...
//                       [--waits FILE] [--hold SECONDS] [--timeout SECONDS] [--ready FILE --go FILE]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "lobby/epoll_dispatcher.h"

namespace {

struct Options {
  int rooms = 1000;
  QString hostUrl;
  QString guestUrl;
  int joinsASecond = 1000;
  QStringList lobbyPids;
  int timeoutSeconds = 120;
  QString waitsFile;    // every wait in milliseconds, one a line, for a script joining several runs
  int holdSeconds = 0;  // every player stays connected this long after the run
  // With several runs at once: this run writes `ready` once its rooms are open and joins once `go` exists,
  // so that no run's joins meet another's connections.
  QString readyFile;
  QString goFile;
};

// A player's socket: connects, says one line, and hands what it hears to the run.
struct Player {
  std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
  bool connected = false;
  QString code;
  qint64 joinSentNs = -1;
  qint64 matchedNs = -1;
};

QString line(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString memoryOf(const QString& pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return QStringLiteral("lobby %1: gone").arg(pid);
  QString rss, hwm;
  for (const QByteArray& row : status.readAll().split('\n')) {
    if (row.startsWith("VmRSS:")) rss = QString::fromLatin1(row.mid(6).simplified());
    if (row.startsWith("VmHWM:")) hwm = QString::fromLatin1(row.mid(6).simplified());
  }
  return QStringLiteral("lobby %1: VmRSS %2, VmHWM %3").arg(pid, rss, hwm);
}

double percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(
      std::clamp(p * static_cast<double>(sorted.size()) - 1, 0.0, static_cast<double>(sorted.size() - 1)));
  return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
  // The players' side polls as many sockets as the lobby: the same loop keeps it from measuring itself.
  QCoreApplication::setEventDispatcher(new vantorra::lobby::EpollDispatcher);
  QCoreApplication app(argc, argv);
  Options options;
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
    const QString& value = args[i + 1];
    if (args[i] == QLatin1String("--rooms"))
      options.rooms = value.toInt();
    else if (args[i] == QLatin1String("--host-url"))
      options.hostUrl = value;
    else if (args[i] == QLatin1String("--guest-url"))
      options.guestUrl = value;
    else if (args[i] == QLatin1String("--join-rate"))
      options.joinsASecond = value.toInt();
    else if (args[i] == QLatin1String("--lobby-pid"))
      options.lobbyPids << value;
    else if (args[i] == QLatin1String("--timeout"))
      options.timeoutSeconds = value.toInt();
    else if (args[i] == QLatin1String("--waits"))
      options.waitsFile = value;
    else if (args[i] == QLatin1String("--hold"))
      options.holdSeconds = value.toInt();
    else if (args[i] == QLatin1String("--ready"))
      options.readyFile = value;
    else if (args[i] == QLatin1String("--go"))
      options.goFile = value;
    else
      options.rooms = 0;  // unknown: the usage below
  }
  if (options.rooms < 1 || options.hostUrl.isEmpty() || options.joinsASecond < 1 || args.size() % 2 != 0) {
    std::fputs(
        "usage: vantorra_lobby_load --rooms N --host-url URL [--guest-url URL] [--join-rate N] [--lobby-pid PID]...\n",
        stderr);
    return 2;
  }
  if (options.guestUrl.isEmpty()) options.guestUrl = options.hostUrl;

  QElapsedTimer clock;
  clock.start();
  std::vector<Player> hosts(static_cast<std::size_t>(options.rooms));
  std::vector<Player> guests(static_cast<std::size_t>(options.rooms));
  int connected = 0, codes = 0, matchedHosts = 0, matchedGuests = 0, errors = 0;

  bool finished = false;
  const auto finish = [&](const char* why) {
    if (std::exchange(finished, true)) return;
    std::vector<double> waits;
    for (std::size_t i = 0; i < hosts.size(); ++i)
      if (guests[i].joinSentNs >= 0 && hosts[i].matchedNs >= 0)
        waits.push_back(static_cast<double>(hosts[i].matchedNs - guests[i].joinSentNs) / 1e6);
    std::sort(waits.begin(), waits.end());
    std::printf("%s: %d players connected, %d rooms opened, %d of %d rooms matched (%d guests told), %d errors\n", why,
                connected, codes, matchedHosts, options.rooms, matchedGuests, errors);
    std::printf("join to host matched: p50 %.2f ms, p99 %.2f ms, worst %.2f ms (joins paced at %d a second)\n",
                percentile(waits, 0.50), percentile(waits, 0.99), waits.empty() ? 0.0 : waits.back(),
                options.joinsASecond);
    for (const QString& pid : options.lobbyPids) std::printf("%s\n", qPrintable(memoryOf(pid)));
    std::fflush(stdout);
    if (!options.waitsFile.isEmpty()) {
      QFile file(options.waitsFile);
      if (file.open(QIODevice::WriteOnly))
        for (const double wait : waits) file.write(QByteArray::number(wait, 'f', 3) + '\n');
    }
    const int status = matchedHosts == options.rooms ? 0 : 1;
    QTimer::singleShot(options.holdSeconds * 1000, [status] { QCoreApplication::exit(status); });
  };

  // Joins go out at the asked pace once every room has its code.
  QTimer pacer;
  std::size_t nextJoin = 0;
  pacer.setInterval(10);
  QObject::connect(&pacer, &QTimer::timeout, [&] {
    const int perTick = std::max(1, options.joinsASecond / 100);
    for (int i = 0; i < perTick && nextJoin < guests.size(); ++i, ++nextJoin) {
      Player& guest = guests[nextJoin];
      guest.joinSentNs = clock.nsecsElapsed();
      guest.socket->sendTextMessage(line({{"type", "join"}, {"code", hosts[nextJoin].code}}));
    }
    if (nextJoin == guests.size()) pacer.stop();
  });

  QTimer goWatch;
  goWatch.setInterval(5);
  QObject::connect(&goWatch, &QTimer::timeout, [&] {
    if (!QFile::exists(options.goFile)) return;
    goWatch.stop();
    pacer.start();
  });
  const auto startJoining = [&] {
    if (options.readyFile.isEmpty()) return pacer.start();
    QFile ready(options.readyFile);
    if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
    goWatch.start();
  };

  const auto hear = [&](std::vector<Player>& side, std::size_t index, bool isHost) {
    Player& player = side[index];
    QObject::connect(player.socket.get(), &QWebSocket::connected, [&, index] {
      side[index].connected = true;
      if (++connected == 2 * options.rooms) {
        std::printf("all %d players connected in %.1f s\n", connected, static_cast<double>(clock.elapsed()) / 1000);
        for (Player& host : hosts) host.socket->sendTextMessage(line({{"type", "host"}}));
      }
    });
    QObject::connect(player.socket.get(), &QWebSocket::textMessageReceived, [&, index, isHost](const QString& text) {
      const qint64 now = clock.nsecsElapsed();
      const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
      const QString type = message.value(QStringLiteral("type")).toString();
      Player& me = side[index];
      if (type == QLatin1String("room")) {
        me.code = message.value(QStringLiteral("code")).toString();
        if (++codes == options.rooms) startJoining();
      } else if (type == QLatin1String("matched")) {
        me.matchedNs = now;
        (isHost ? matchedHosts : matchedGuests)++;
      } else if (type == QLatin1String("error")) {
        ++errors;
      }
      if (type == QLatin1String("matched") && matchedHosts == options.rooms && matchedGuests == options.rooms)
        finish("done");
    });
  };
  for (std::size_t i = 0; i < hosts.size(); ++i) hear(hosts, i, true);
  for (std::size_t i = 0; i < guests.size(); ++i) hear(guests, i, false);

  // Connections are opened in waves so that the lobby's listen queue is not overrun, and all stay open.
  std::size_t nextOpen = 0;
  QTimer opener;
  opener.setInterval(5);
  QObject::connect(&opener, &QTimer::timeout, [&] {
    for (int i = 0; i < 50 && nextOpen < 2 * hosts.size(); ++i, ++nextOpen) {
      const bool isHost = nextOpen % 2 == 0;
      Player& player = (isHost ? hosts : guests)[nextOpen / 2];
      player.socket->open(QUrl(isHost ? options.hostUrl : options.guestUrl));
    }
    if (nextOpen == 2 * hosts.size()) opener.stop();
  });
  opener.start();
  QTimer::singleShot(options.timeoutSeconds * 1000, [&] { finish("timed out"); });
  // Errors and disconnections end nothing by themselves: the run ends when all are matched or at the time-out.
  return app.exec();
}
