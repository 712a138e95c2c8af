#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "portmap/gateway.h"
#include "portmap/port_mapper.h"

namespace vantorra::portmap {

// How a host's mapping is kept: the lease asked for, how often it is asked
// again, and how long the program may wait as it exits for the port to be given back.
struct Timing {
  int leaseSeconds = kLeaseSeconds;
  int renewEveryMs = kLeaseSeconds * 1000 / 2;
  int mostWaitAtEndMs = 2000;
};

// Where a run writes the permanent mappings it has not given back yet: a file in the program's data folder.
QString defaultLeaseFile();

// A host's port, forwarded by the router while the match runs. Every call to
// the router happens on a thread of its own, so a router that answers slowly
// or wrongly holds up neither the window nor the match: the outcome comes as
// a signal. The port is given back on that thread when this goes (the
// match's end), which does not wait for it; the program does as it exits, at
// most Timing::mostWaitAtEndMs (see releases.h). The lease ends what a stuck
// router keeps, and a permanent one is removed by the next run.
class PortMapping : public QObject {
  Q_OBJECT

 public:
  PortMapping(std::unique_ptr<Gateway> gateway, std::uint16_t port, Timing timing = {},
              const QString& leaseFile = defaultLeaseFile());
  ~PortMapping() override;
  PortMapping(const PortMapping&) = delete;
  PortMapping& operator=(const PortMapping&) = delete;

  // Asks the router; settled() follows.
  void start();

 signals:
  void settled(const vantorra::portmap::Outcome& outcome);
  // The router did not take the lease again: the line to show.
  void renewalFailed(const QString& message);

 private:
  struct Worker;
  std::shared_ptr<Worker> worker_;
  std::unique_ptr<std::thread> thread_;
  QTimer renewal_;
  Timing timing_;
};

}  // namespace vantorra::portmap
