#include "portmap/port_mapping.h"

#include <pthread.h>

#include <QStandardPaths>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>

#include "portmap/releases.h"

namespace vantorra::portmap {

// The thread that talks to the router, and what it is asked to do in turn.
// It is shared: a thread still waiting on a router when the mapping goes is
// left to finish on its own, with what it needs.
struct PortMapping::Worker {
  enum class Job { Open, Renew, Close };

  Worker(std::unique_ptr<Gateway> g, std::uint16_t port, int leaseSeconds, std::string leaseFile)
      : gateway(std::move(g)), mapper(*gateway, port, leaseSeconds, std::move(leaseFile)) {}

  void post(Job job) {
    {
      const std::lock_guard lock(mutex);
      jobs.push_back(job);
    }
    wake.notify_one();
  }

  // Runs the jobs until Close is done. Signals go to the program's main thread (its
  // handlers write to a pipe), and a router that drops the connection returns an error
  // here instead of a SIGPIPE that would end the program.
  void run() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !jobs.empty(); });
        job = jobs.front();
        jobs.pop_front();
      }
      switch (job) {
        case Job::Open: {
          const Outcome outcome = mapper.open();
          report([outcome](PortMapping& mapping) { emit mapping.settled(outcome); });
          break;
        }
        case Job::Renew:
          if (const Answer answer = mapper.renew(); !answer.done()) {
            const QString line = QStringLiteral("the router did not renew the lease of port %1: %2 (%3)")
                                     .arg(port())
                                     .arg(QString::fromStdString(answer.text))
                                     .arg(answer.code);
            report([line](PortMapping& mapping) { emit mapping.renewalFailed(line); });
          }
          break;
        case Job::Close:
          mapper.close();
          releases::finished();
          return;
      }
    }
  }

  std::uint16_t port() const { return portNumber; }

  // Hands a result to the mapping on its own thread, while it is there.
  void report(const std::function<void(PortMapping&)>& deliver) {
    const std::lock_guard lock(mutex);
    if (!owner) return;
    PortMapping* mapping = owner;
    QMetaObject::invokeMethod(
        mapping, [mapping, deliver] { deliver(*mapping); }, Qt::QueuedConnection);
  }

  std::unique_ptr<Gateway> gateway;
  PortMapper mapper;
  std::uint16_t portNumber = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  PortMapping* owner = nullptr;
};

QString defaultLeaseFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/router-leases");
}

PortMapping::PortMapping(std::unique_ptr<Gateway> gateway, std::uint16_t port, Timing timing, const QString& leaseFile)
    : worker_(std::make_shared<Worker>(std::move(gateway), port, timing.leaseSeconds, leaseFile.toStdString())),
      timing_(timing) {
  worker_->portNumber = port;
  worker_->owner = this;
  renewal_.setInterval(timing.renewEveryMs);
  QObject::connect(&renewal_, &QTimer::timeout, this, [this] { worker_->post(Worker::Job::Renew); });
}

// What was not begun is not begun now; what was mapped is given back by the thread, which is left to
// finish on its own: the window goes on at once, and the program waits for the thread only as it exits.
PortMapping::~PortMapping() {
  renewal_.stop();
  if (!thread_) return;
  releases::started();
  {
    const std::lock_guard lock(worker_->mutex);
    worker_->owner = nullptr;
    worker_->jobs.clear();
    worker_->jobs.push_back(Worker::Job::Close);
  }
  worker_->wake.notify_one();
  thread_->detach();
}

void PortMapping::start() {
  if (thread_) return;
  releases::waitAtExit(std::chrono::milliseconds(timing_.mostWaitAtEndMs));
  worker_->post(Worker::Job::Open);
  const std::shared_ptr<Worker> worker = worker_;
  thread_ = std::make_unique<std::thread>([worker] { worker->run(); });
  renewal_.start();
}

}  // namespace vantorra::portmap

// The meta-object code is compiled here, with the rest of the class, not in a unit of its own.
#include "moc_port_mapping.cpp"
