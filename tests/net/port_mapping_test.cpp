#include "portmap/port_mapping.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <functional>

#include "portmap/releases.h"
#include "tests/net/event_loop.h"
#include "tests/net/fake_router.h"

namespace vantorra::portmap::testing {
namespace {

using net_testing::eventually;

QCoreApplication& application() {
  // A lease file, were one written, goes to the test's own data folder, not the player's.
  QStandardPaths::setTestModeEnabled(true);
  return net_testing::application();
}

// Runs the event loop until the condition holds or five seconds pass.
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
  EXPECT_TRUE(releases::waitForAll(std::chrono::milliseconds(5000)));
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

// The match ends while the router does not answer, still looking for it or
// asked to give the port back: the mapping goes at once on the caller's
// thread (had it waited, it would have taken the bound of 5 s), the port
// goes back on the mapping's thread once the router answers, and the
// program's wait at exit sees it go.
TEST(PortMappingTest, ARouterThatDoesNotAnswerDoesNotHoldUpTheEnd) {
  application();
  struct Case {
    const char* name;
    bool settledFirst;  // the router answered the mapping, and stops answering before the port is given back
  };
  for (const Case c : {Case{"while it is looked for", false}, Case{"while it is asked to give the port back", true}}) {
    auto router = std::make_shared<FakeRouter>();
    router->gateOpen = c.settledFirst;
    auto mapping =
        std::make_unique<PortMapping>(std::make_unique<FakeGateway>(router), 7502, Timing{kLeaseSeconds, 60'000, 5000});
    QSignalSpy settled(mapping.get(), &PortMapping::settled);
    mapping->start();
    if (c.settledFirst) {
      ASSERT_TRUE(eventually([&] { return settled.count() == 1; })) << c.name;
      holds(*router, [](FakeRouter& r) { return !(r.gateOpen = false); });
    } else {
      ASSERT_TRUE(eventually([&] { return holds(*router, [](FakeRouter& r) { return !r.requests.empty(); }); }))
          << c.name;
    }
    QElapsedTimer going;
    going.start();
    mapping.reset();
    const qint64 goingMs = going.elapsed();
    ::testing::Test::RecordProperty(std::string("going took ms, ") + c.name, std::to_string(goingMs));
    // Waiting for the router would have taken the whole bound.
    EXPECT_LT(goingMs, 5000) << c.name;
    EXPECT_FALSE(releases::waitForAll(std::chrono::milliseconds(50))) << c.name << ": the router has not answered";
    router->openGate();
    EXPECT_TRUE(releases::waitForAll(std::chrono::milliseconds(5000))) << c.name;
    EXPECT_TRUE(holds(*router, [](FakeRouter& r) {
      return r.requests.back() == "remove 7502" && r.table.empty() && !r.gateTimedOut;
    })) << c.name;
  }
}

TEST(PortMappingTest, AMappingNeverStartedAsksNothing) {
  application();
  auto router = std::make_shared<FakeRouter>();
  { PortMapping mapping(std::make_unique<FakeGateway>(router), 7503); }
  EXPECT_TRUE(router->requests.empty());
}

}  // namespace
}  // namespace vantorra::portmap::testing
