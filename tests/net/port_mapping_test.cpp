#include "portmap/port_mapping.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>

#include "tests/net/fake_router.h"

namespace vantorra::portmap::testing {
namespace {

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "vantorra_net_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until the condition holds or five seconds pass.
bool eventually(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

bool holds(FakeRouter& router, const std::function<bool(FakeRouter&)>& condition) {
  const std::lock_guard lock(router.mutex);
  return condition(router);
}

// The router is asked on a thread of its own: start() comes back while the
// router has not answered yet (its answer waits for the test), the outcome
// comes as a signal once it has, and the port goes back when the mapping goes.
TEST(PortMappingTest, StartComesBackBeforeTheRouterAnswersAndThePortGoesBackAtTheEnd) {
  application();
  auto router = std::make_shared<FakeRouter>();
  router->gateOpen = false;
  auto mapping = std::make_unique<PortMapping>(std::make_unique<FakeGateway>(router), 7500);
  QSignalSpy settled(mapping.get(), &PortMapping::settled);
  mapping->start();
  ASSERT_TRUE(eventually([&] { return holds(*router, [](FakeRouter& r) { return !r.requests.empty(); }); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(settled.count(), 0);
  router->openGate();
  ASSERT_TRUE(eventually([&] { return settled.count() == 1; }));
  const auto outcome = settled.front().front().value<Outcome>();
  EXPECT_EQ(outcome, (Outcome{Outcome::Kind::Forwarded, 7500, "203.0.113.7"}));
  EXPECT_TRUE(holds(*router, [](FakeRouter& r) { return r.table.size() == 1 && !r.gateTimedOut; }));
  mapping.reset();
  EXPECT_TRUE(holds(*router, [](FakeRouter& r) { return r.table.empty(); }));
}

TEST(PortMappingTest, TheLeaseIsRenewedWhileTheMappingLastsAndAFailedRenewalIsSaid) {
  application();
  auto router = std::make_shared<FakeRouter>();
  PortMapping mapping(std::make_unique<FakeGateway>(router), 7501, Timing{60, 20, 2000});
  QSignalSpy settled(&mapping, &PortMapping::settled);
  QSignalSpy failed(&mapping, &PortMapping::renewalFailed);
  mapping.start();
  ASSERT_TRUE(eventually([&] { return settled.count() == 1; }));
  // The router forgets the mapping (it restarted): the next renewal brings it back.
  holds(*router, [](FakeRouter& r) {
    r.table.clear();
    return true;
  });
  EXPECT_TRUE(eventually([&] { return holds(*router, [](FakeRouter& r) { return r.table.contains(7501); }); }));
  EXPECT_TRUE(holds(*router, [](FakeRouter& r) { return r.table.at(7501).leaseSeconds == 60; }));
  EXPECT_EQ(failed.count(), 0);
  holds(*router, [](FakeRouter& r) {
    r.addError = 501;
    return true;
  });
  ASSERT_TRUE(eventually([&] { return failed.count() > 0; }));
  EXPECT_TRUE(failed.front().front().toString().contains("port 7501"))
      << failed.front().front().toString().toStdString();
}

// A router that never answers holds up the end no longer than the bound, and
// what its thread does after is given back.
TEST(PortMappingTest, ARouterThatDoesNotAnswerDoesNotHoldUpTheEnd) {
  application();
  auto router = std::make_shared<FakeRouter>();
  router->gateOpen = false;
  {
    PortMapping mapping(std::make_unique<FakeGateway>(router), 7502, Timing{kLeaseSeconds, 60'000, 50});
    QSignalSpy settled(&mapping, &PortMapping::settled);
    mapping.start();
    ASSERT_TRUE(eventually([&] { return holds(*router, [](FakeRouter& r) { return !r.requests.empty(); }); }));
  }
  // Had the end waited for the router, its wait would have run out first.
  router->openGate();
  EXPECT_TRUE(eventually([&] {
    return holds(*router, [](FakeRouter& r) { return r.requests.back() == "remove 7502" && r.table.empty(); });
  }));
  EXPECT_TRUE(holds(*router, [](FakeRouter& r) { return !r.gateTimedOut; }));
}

TEST(PortMappingTest, AMappingNeverStartedAsksNothing) {
  application();
  auto router = std::make_shared<FakeRouter>();
  { PortMapping mapping(std::make_unique<FakeGateway>(router), 7503); }
  EXPECT_TRUE(router->requests.empty());
}

}  // namespace
}  // namespace vantorra::portmap::testing
