#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <deque>
#include <functional>
#include <utility>

namespace vantorra::lobby::testing {

// One QCoreApplication for every test of the binary (Qt allows one per process).
inline QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "vantorra_lobby_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  application();
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

// A player's client as the tests drive it: it sends JSON lines and keeps what the lobby says, in order.
class TestClient {
 public:
  explicit TestClient(const QString& url) {
    application();
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
      heard_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed_ = true; });
    socket_.open(QUrl(url));
  }

  bool connected() {
    return waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }
  void send(const QJsonObject& message) {
    sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
  }
  void sendText(const QString& text) { socket_.sendTextMessage(text); }

  // The next message the lobby sent, or an empty object after the wait.
  QJsonObject next(int timeoutMs = 5000) {
    waitUntil([this] { return !heard_.empty(); }, timeoutMs);
    if (heard_.empty()) return {};
    QJsonObject message = heard_.front();
    heard_.pop_front();
    return message;
  }
  // Everything the lobby says in the next milliseconds.
  std::deque<QJsonObject> allWithin(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
    return std::exchange(heard_, {});
  }
  // The lobby closed the connection within the wait.
  bool closedWithin(int timeoutMs) {
    return waitUntil([this] { return closed_; }, timeoutMs);
  }
  bool closed() const { return closed_; }
  bool nothingHeard() const { return heard_.empty(); }
  QString closeReason() const { return socket_.closeReason(); }
  QWebSocket& socket() { return socket_; }

 private:
  QWebSocket socket_;
  std::deque<QJsonObject> heard_;
  bool closed_ = false;
};

inline QJsonObject typed(const char* type) { return {{QStringLiteral("type"), QString::fromLatin1(type)}}; }

}  // namespace vantorra::lobby::testing
