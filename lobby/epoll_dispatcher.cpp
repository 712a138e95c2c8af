/*
 * A Qt event dispatcher built on epoll. Each socket descriptor maps to a Watch holding up to one
 * notifier of each type, and rewatch keeps the kernel's interest set equal to that map. Timers
 * live in a hash by id and in a set ordered by (due time, id); the soonest entry bounds how long
 * epoll_wait may block, and every change to a timer's due time must update both. A turn sends
 * posted events, waits, delivers socket activations and then fires due timers. wakeUp writes to an
 * eventfd that is itself in the epoll set, so a blocked wait returns.
 */
#include "lobby/epoll_dispatcher.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vantorra::lobby {
namespace {

constexpr int kMostEventsATurn = 256;

}  // namespace

EpollDispatcher::EpollDispatcher() {
  // Without these two descriptors no loop can run, so failing to create them ends the process.
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) {
    std::perror("vantorra-lobby: epoll");
    std::abort();
  }
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  // The eventfd is watched for input: a nonzero counter makes epoll_wait return until a turn reads
  // it.
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

EpollDispatcher::~EpollDispatcher() {
  close(wake_);
  close(epoll_);
}

std::int64_t EpollDispatcher::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// known says whether fd is already in the epoll set, which picks ADD against MOD or DEL. A read
// notifier and then a write notifier on one fd give an ADD with EPOLLIN, then a MOD with
// EPOLLIN|EPOLLOUT. A watch left empty is erased from the map and removed from epoll.
void EpollDispatcher::rewatch(int fd, bool known) {
  const auto found = watches_.find(fd);
  const bool wanted = found != watches_.end() && (found->read || found->write || found->exception);
  if (!wanted) {
    if (found != watches_.end()) watches_.erase(found);
    if (known) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    return;
  }
  epoll_event event{};
  event.events = (found->read ? EPOLLIN : 0u) | (found->write ? EPOLLOUT : 0u) | (found->exception ? EPOLLPRI : 0u);
  event.data.fd = fd;
  epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
}

void EpollDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
  const int fd = static_cast<int>(notifier->socket());
  // Checked before operator[] below, which inserts the entry.
  const bool known = watches_.contains(fd);
  Watch& watch = watches_[fd];
  switch (notifier->type()) {
    // A second notifier of the same type on the fd replaces the first one in its slot.
    case QSocketNotifier::Read: watch.read = notifier; break;
    case QSocketNotifier::Write: watch.write = notifier; break;
    case QSocketNotifier::Exception: watch.exception = notifier; break;
  }
  rewatch(fd, known);
}

void EpollDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
  const int fd = static_cast<int>(notifier->socket());
  const auto found = watches_.find(fd);
  if (found == watches_.end()) return;
  // Only a slot that holds this notifier is cleared.
  if (found->read == notifier) found->read = nullptr;
  if (found->write == notifier) found->write = nullptr;
  if (found->exception == notifier) found->exception = nullptr;
  rewatch(fd, true);
}

void EpollDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) {
  // The first firing falls one interval after registration, on the steady clock in milliseconds.
  const std::int64_t due = nowMs() + interval;
  timers_.insert(timerId, Timer{interval, timerType, object, due});
  due_.emplace(due, timerId);
}

bool EpollDispatcher::unregisterTimer(int timerId) {
  const auto found = timers_.find(timerId);
  if (found == timers_.end()) return false;
  // The set is erased by the exact (dueMs, id) pair, which is why dueMs in timers_ must always
  // equal the key in due_.
  due_.erase({found->dueMs, timerId});
  timers_.erase(found);
  return true;
}

bool EpollDispatcher::unregisterTimers(QObject* object) {
  bool any = false;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->object != object) {
      ++it;
      continue;
    }
    due_.erase({it->dueMs, it.key()});
    it = timers_.erase(it);
    any = true;
  }
  return any;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollDispatcher::registeredTimers(QObject* object) const {
  QList<TimerInfo> infos;
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->object == object) infos.append(TimerInfo(it.key(), static_cast<int>(it->intervalMs), it->type));
  return infos;
}

int EpollDispatcher::remainingTime(int timerId) {
  const auto found = timers_.find(timerId);
  if (found == timers_.end()) return -1;
  // -1 for an unknown id; an overdue timer reports 0.
  return static_cast<int>(std::max<std::int64_t>(0, found->dueMs - nowMs()));
}

void EpollDispatcher::wakeUp() {
  const std::uint64_t one = 1;
  // A full counter already wakes the loop: nothing is lost when this write fails.
  [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
}

void EpollDispatcher::interrupt() {
  interrupted_ = true;
  wakeUp();
}

int EpollDispatcher::msUntilNextTimer() const {
  if (due_.empty()) return -1;
  // -1 with no timers lets epoll_wait block until a socket or a wake. Otherwise a timer due in 250
  // ms gives 250, an overdue one 0, and a far one is capped at 60000.
  return static_cast<int>(std::clamp<std::int64_t>(due_.begin()->first - nowMs(), 0, 60'000));
}

bool EpollDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
  // Reset before posted events are sent, so an interrupt() raised by one of them turns this turn's
  // wait into a zero-timeout poll.
  interrupted_ = false;
  emit awake();
  QCoreApplication::sendPostedEvents();
  const bool wait = flags.testFlag(QEventLoop::WaitForMoreEvents) && !interrupted_;
  if (wait) emit aboutToBlock();
  std::array<epoll_event, kMostEventsATurn> events{};
  // At most 256 events are taken per turn; the rest stay ready for the next turn.
  const int ready = epoll_wait(epoll_, events.data(), kMostEventsATurn, wait ? msUntilNextTimer() : 0);
  if (wait) emit awake();
  // Which sockets are ready is read first: a notifier may remove another while it runs.
  std::vector<std::pair<int, std::uint32_t>> readySockets;
  for (int i = 0; i < ready; ++i) {
    const int fd = events[static_cast<std::size_t>(i)].data.fd;
    const std::uint32_t happened = events[static_cast<std::size_t>(i)].events;
    if (fd == wake_) {
      std::uint64_t count = 0;
      // Reading the eventfd resets its counter to zero, so a single wake does not keep the loop
      // spinning.
      [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
      continue;
    }
    readySockets.emplace_back(fd, happened);
  }
  bool handled = false;
  if (!flags.testFlag(QEventLoop::ExcludeSocketNotifiers)) {
    for (const auto& socket : readySockets) {
      // Named plainly, not bound: clang 14 lets no lambda capture a structured binding.
      const int fd = socket.first;
      const auto happened = socket.second;
      // As with poll: a socket closed or in error wakes both its reader and its writer.
      const bool broken = (happened & (EPOLLERR | EPOLLHUP)) != 0;
      const auto fire = [&](QSocketNotifier* Watch::*which, bool due) {
        if (!due) return;
        // Looked up again for each firing, because a notifier sent earlier in this turn may have
        // unregistered this one.
        const auto found = watches_.find(fd);
        if (found == watches_.end() || (*found).*which == nullptr) return;
        QEvent activated(QEvent::SockAct);
        QCoreApplication::sendEvent((*found).*which, &activated);
        handled = true;
      };
      fire(&Watch::read, (happened & EPOLLIN) != 0 || broken);
      fire(&Watch::write, (happened & EPOLLOUT) != 0 || broken);
      fire(&Watch::exception, (happened & EPOLLPRI) != 0);
    }
  }
  // Timers fire after the sockets, in the same turn.
  if (!flags.testFlag(QEventLoop::X11ExcludeTimers)) handled = fireTimers() || handled;
  return handled;
}

bool EpollDispatcher::fireTimers() {
  const std::int64_t now = nowMs();
  std::vector<int> due;
  // The due ids are collected first, because firing erases and re-inserts entries in due_.
  for (auto it = due_.begin(); it != due_.end() && it->first <= now; ++it) due.push_back(it->second);
  for (const int id : due) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) continue;  // stopped by a timer fired before it
    due_.erase({found->dueMs, id});
    // The next time counts from now: a late loop does not fire a burst to catch up.
    found->dueMs = now + std::max<qint64>(found->intervalMs, 0);
    due_.emplace(found->dueMs, id);
    QTimerEvent event(id);
    QCoreApplication::sendEvent(found->object, &event);
  }
  // True when any id was due, even if it was stopped before its turn came.
  return !due.empty();
}

}  // namespace vantorra::lobby
