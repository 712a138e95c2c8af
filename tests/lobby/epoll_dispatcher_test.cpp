#include "lobby/epoll_dispatcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "tests/lobby/test_client.h"

namespace vantorra::lobby {
namespace {

// The loop runs in a thread of its own (the test binary's main loop is Qt's):
// what it does there is reported back in plain values.
struct Report {
  int repeats = 0;  // a 10 ms timer's shots until a 100 ms one fired
  bool stoppedTimerFired = false;
  QByteArray echoed;            // what came back over the loopback
  bool peerClosedSeen = false;  // the far end's close was heard
  qint64 elapsedMs = 0;
};

TEST(EpollDispatcherTest, RunsTimersInOrderAndSocketsBothWays) {
  testing::application();
  Report report;
  QThread thread;
  thread.setEventDispatcher(new EpollDispatcher);
  QObject::connect(&thread, &QThread::started, [&] {
    // Everything made here is deleted here, before the thread ends.
    auto* root = new QObject;
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* repeating = new QTimer(root);
    repeating->setInterval(10);
    QObject::connect(repeating, &QTimer::timeout, [&] { ++report.repeats; });
    repeating->start();
    auto* stopped = new QTimer(root);
    QObject::connect(stopped, &QTimer::timeout, [&] { report.stoppedTimerFired = true; });
    stopped->start(30);
    QTimer::singleShot(20, [stopped] { stopped->stop(); });

    auto* server = new QTcpServer(root);
    server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server, &QTcpServer::newConnection, [server, &report] {
      QTcpSocket* far = server->nextPendingConnection();
      QObject::connect(far, &QTcpSocket::readyRead, [far] { far->write(far->readAll()); });
      QObject::connect(far, &QTcpSocket::disconnected, [&report] { report.peerClosedSeen = true; });
    });
    auto* near = new QTcpSocket(root);
    QObject::connect(near, &QTcpSocket::connected, [near] { near->write("hello over epoll"); });
    QObject::connect(near, &QTcpSocket::readyRead, [near, &report] {
      report.echoed += near->readAll();
      if (report.echoed.size() >= 16) near->disconnectFromHost();
    });
    near->connectToHost(QHostAddress::LocalHost, server->serverPort());

    QTimer::singleShot(100, [&, clock, repeating, root] {
      repeating->stop();
      report.elapsedMs = clock->elapsed();
      delete clock;
      // The echo and the far end's close may take longer on a busy machine: looked for every 10 ms, for 5 s at most.
      auto* finish = new QTimer(root);
      auto* waited = new QElapsedTimer;
      waited->start();
      QObject::connect(finish, &QTimer::timeout, [&, root, waited] {
        if (!(report.echoed.size() >= 16 && report.peerClosedSeen) && waited->elapsed() < 5000) return;
        delete waited;
        root->deleteLater();
        QThread::currentThread()->quit();
      });
      finish->start(10);
    });
  });
  thread.start();
  ASSERT_TRUE(thread.wait(10'000));

  EXPECT_EQ(report.echoed, QByteArray("hello over epoll"));
  EXPECT_TRUE(report.peerClosedSeen);
  EXPECT_FALSE(report.stoppedTimerFired);
  EXPECT_GE(report.elapsedMs, 100);
  // Ten shots in 100 ms on an idle machine; a busy one may lose some, never gain any.
  EXPECT_GE(report.repeats, 1);
  EXPECT_LE(report.repeats, 10);
}

}  // namespace
}  // namespace vantorra::lobby
