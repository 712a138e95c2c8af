#include "portmap/port_mapper.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/net/fake_router.h"

namespace vantorra::portmap::testing {
namespace {

using Kind = Outcome::Kind;
using Forward = FakeRouter::Forward;

TEST(PortMapperTest, TheLinesSayWhatAddressToGive) {
  EXPECT_EQ(describe({Kind::Forwarded, 7500, "203.0.113.7"}),
            "Your router forwarded port 7500: give the other player 203.0.113.7:7500");
  EXPECT_EQ(describe({Kind::NoRouter, 7500}),
            "No router answered: this works on your local network, or forward UDP port 7500 yourself");
  EXPECT_EQ(describe({Kind::Refused, 7501, "", "it is not connected"}),
            "Your router did not forward port 7501 (it is not connected): this works on your local network, or "
            "forward UDP port 7501 yourself");
  EXPECT_EQ(describe({Kind::Off, 7502}),
            "Port mapping is off: this works on your local network, or forward UDP port 7502 yourself");
}

// One router set up a way, what opening port 7500 gets, what its table holds
// then, and what it holds once the port is given back.
struct Case {
  const char* name;
  std::function<void(FakeRouter&)> setUp;
  Kind kind;
  const char* reasonPart;  // Refused: part of the reason
  std::map<std::uint16_t, Forward> opened;
  std::map<std::uint16_t, Forward> closed;
};

TEST(PortMapperTest, OpensAndGivesBackThePortAsTheRouterAllows) {
  const Forward ours{"192.168.1.2", kDescription, kLeaseSeconds};
  const Forward othersOn7500{"192.168.1.9", "a file server", 0};
  const Forward leftOver{"192.168.1.2", kDescription, 1200};
  const Forward elsewhere{"192.168.1.9", "a camera", 0};
  const Case cases[] = {
      {"no router", [](FakeRouter& r) { r.answers = false; }, Kind::NoRouter, "", {}, {}},
      {"a router that cannot forward",
       [](FakeRouter& r) { r.problem = "it is not connected"; },
       Kind::Refused,
       "it is not connected",
       {},
       {}},
      {"a router with an empty table", [](FakeRouter&) {}, Kind::Forwarded, "", {{7500, ours}}, {}},
      {"another port forwarded elsewhere stays",
       [&](FakeRouter& r) { r.table[7600] = elsewhere; },
       Kind::Forwarded,
       "",
       {{7500, ours}, {7600, elsewhere}},
       {{7600, elsewhere}}},
      {"a mapping left by a run that crashed is replaced",
       [&](FakeRouter& r) { r.table[7500] = leftOver; },
       Kind::Forwarded,
       "",
       {{7500, ours}},
       {}},
      {"another machine's mapping of the port is left alone",
       [&](FakeRouter& r) { r.table[7500] = othersOn7500; },
       Kind::Refused,
       "it forwards the port to 192.168.1.9 already",
       {{7500, othersOn7500}},
       {{7500, othersOn7500}}},
      {"a router that keeps permanent leases only",
       [](FakeRouter& r) { r.permanentLeasesOnly = true; },
       Kind::Forwarded,
       "",
       {{7500, {"192.168.1.2", kDescription, 0}}},
       {}},
      {"a router that will not say its address",
       [](FakeRouter& r) { r.externalError = 501; },
       Kind::Refused,
       "it did not say its own address: Action Failed (501)",
       {},
       {}},
      {"a router with no address outside",
       [](FakeRouter& r) { r.external = "0.0.0.0"; },
       Kind::Refused,
       "it has no address outside",
       {},
       {}},
      {"a router that refuses the mapping",
       [](FakeRouter& r) { r.addError = 718; },
       Kind::Refused,
       "refused (718)",
       {},
       {}},
  };
  for (const Case& c : cases) {
    FakeRouter router;
    c.setUp(router);
    FakeGateway gateway(std::shared_ptr<FakeRouter>(&router, [](FakeRouter*) {}));
    PortMapper mapper(gateway, 7500);
    const Outcome outcome = mapper.open();
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.port, 7500) << c.name;
    EXPECT_NE(outcome.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << outcome.reason;
    EXPECT_EQ(outcome.externalAddress, c.kind == Kind::Forwarded ? "203.0.113.7" : "") << c.name;
    EXPECT_EQ(mapper.mapped(), c.kind == Kind::Forwarded) << c.name;
    EXPECT_EQ(router.table, c.opened) << c.name;
    const std::size_t requestsBeforeClose = router.requests.size();
    EXPECT_TRUE(mapper.close().done()) << c.name;
    EXPECT_EQ(router.table, c.closed) << c.name;
    // Only a port this run mapped is given back: nothing is asked of the router otherwise.
    EXPECT_EQ(router.requests.size() - requestsBeforeClose, c.kind == Kind::Forwarded ? 1u : 0u) << c.name;
  }
}

TEST(PortMapperTest, RenewingAsksForTheSameLeaseAgainAndBringsBackAForgottenMapping) {
  for (const bool permanentOnly : {false, true}) {
    auto router = std::make_shared<FakeRouter>();
    router->permanentLeasesOnly = permanentOnly;
    FakeGateway gateway(router);
    PortMapper mapper(gateway, 7501);
    EXPECT_TRUE(mapper.renew().done());  // nothing mapped: nothing asked
    EXPECT_TRUE(router->requests.empty());
    ASSERT_EQ(mapper.open().kind, Kind::Forwarded);
    router->table.clear();  // the router restarted
    router->requests.clear();
    EXPECT_TRUE(mapper.renew().done());
    const int lease = permanentOnly ? 0 : kLeaseSeconds;
    EXPECT_EQ(router->requests, std::vector<std::string>{"add 7501 " + std::to_string(lease)});
    EXPECT_EQ(router->table, (std::map<std::uint16_t, Forward>{{7501, {"192.168.1.2", kDescription, lease}}}));
    router->addError = 501;
    EXPECT_EQ(mapper.renew().code, 501);
  }
}

TEST(PortMapperTest, AReplacedMappingIsRemovedBeforeItIsAddedAgain) {
  auto router = std::make_shared<FakeRouter>();
  router->table[7500] = {"192.168.1.2", kDescription, 5};
  FakeGateway gateway(router);
  PortMapper mapper(gateway, 7500);
  ASSERT_EQ(mapper.open().kind, Kind::Forwarded);
  EXPECT_EQ(router->requests,
            (std::vector<std::string>{"find", "external", "entry 7500", "remove 7500", "add 7500 3600"}));
}

}  // namespace
}  // namespace vantorra::portmap::testing
