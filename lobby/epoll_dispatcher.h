#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <atomic>
#include <cstdint>
#include <set>
#include <utility>

namespace vantorra::lobby {

// An event loop that watches its sockets with epoll. Qt's own loop asks the
// kernel about every socket at every turn (poll), and looks a socket's
// watcher up in a list; with thousands of players connected that was most of
// the lobby's time. Here a turn costs only what is ready. Timers are kept in
// due order. Install it before the application is made:
//   QCoreApplication::setEventDispatcher(new EpollDispatcher);
class EpollDispatcher : public QAbstractEventDispatcher {
 public:
  EpollDispatcher();
  ~EpollDispatcher() override;

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier* notifier) override;
  void unregisterSocketNotifier(QSocketNotifier* notifier) override;
  void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override;
  void interrupt() override;

 private:
  struct Watch {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    QSocketNotifier* exception = nullptr;
  };
  struct Timer {
    qint64 intervalMs = 0;
    Qt::TimerType type = Qt::CoarseTimer;
    QObject* object = nullptr;
    std::int64_t dueMs = 0;
  };

  void rewatch(int fd, bool known);
  bool fireSockets(int ready);
  bool fireTimers();
  int msUntilNextTimer() const;
  static std::int64_t nowMs();

  int epoll_ = -1;
  int wake_ = -1;  // an eventfd: written by wakeUp() from any thread
  std::atomic<bool> interrupted_{false};
  QHash<int, Watch> watches_;
  QHash<int, Timer> timers_;
  std::set<std::pair<std::int64_t, int>> due_;  // (due time, timer id), soonest first
};

}  // namespace vantorra::lobby
