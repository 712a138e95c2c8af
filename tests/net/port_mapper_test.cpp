/*
 * Checks PortMapper against FakeRouter through FakeGateway: opening a UDP port, renewing it,
 * giving it back, and keeping a LeaseRecord file of permanent mappings so a later run can remove
 * what an earlier one left. Each test sets up the router's table and failures, then calls open,
 * renew or close. It then compares the Outcome, the router's table and the exact requests the
 * router received. describe turns an Outcome into the line shown to the player.
 */
#include "portmap/port_mapper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/net/fake_router.h"

namespace vantorra::portmap::testing {
namespace {

using Kind = Outcome::Kind;
using Forward = FakeRouter::Forward;

TEST(PortMapperTest, TheLinesSayWhatAddressToGive) {
  // Only a forwarded port names the outside address to give. Every other outcome advises
  // forwarding the UDP port by hand, and a refusal adds the router's reason in parentheses.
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
  // Each case sets up one router, opens port 7500, and states the table expected after opening and
  // after closing.
  const char* name;
  std::function<void(FakeRouter&)> setUp;
  Kind kind;
  const char* reasonPart;  // Refused: part of the reason
  // The router table expected right after open.
  std::map<std::uint16_t, Forward> opened;
  // The router table expected after close: any mapping open made is gone, others remain.
  std::map<std::uint16_t, Forward> closed;
};

TEST(PortMapperTest, OpensAndGivesBackThePortAsTheRouterAllows) {
  // ours is what open should write: this machine, the game's description and kLeaseSeconds. The
  // fourth field of oursToAnotherPort names internal port 7600. The cases show that a mapping of
  // 7500 is replaced only when its machine, internal port and description all match ours. Any
  // other mapping of the port is refused and left in place.
  const Forward ours{"192.168.1.2", kDescription, kLeaseSeconds};
  const Forward othersOn7500{"192.168.1.9", "a file server", 0};
  const Forward leftOver{"192.168.1.2", kDescription, 1200};
  const Forward elsewhere{"192.168.1.9", "a camera", 0};
  const Forward otherAppHere{"192.168.1.2", "OtherApp", 0};
  const Forward oursToAnotherPort{"192.168.1.2", kDescription, 0, 7600};
  const Forward oursToAnotherMachine{"192.168.1.9", kDescription, 0};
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
       "it forwards the port to 192.168.1.9:7500 for \"a file server\" already",
       {{7500, othersOn7500}},
       {{7500, othersOn7500}}},
      {"another program's permanent mapping of the port to this machine is left alone",
       [&](FakeRouter& r) { r.table[7500] = otherAppHere; },
       Kind::Refused,
       "it forwards the port to 192.168.1.2:7500 for \"OtherApp\" already",
       {{7500, otherAppHere}},
       {{7500, otherAppHere}}},
      {"the game's name on a mapping to another port of this machine is not the game's",
       [&](FakeRouter& r) { r.table[7500] = oursToAnotherPort; },
       Kind::Refused,
       "to 192.168.1.2:7600 for \"Vantorra\"",
       {{7500, oursToAnotherPort}},
       {{7500, oursToAnotherPort}}},
      {"the game's name on a mapping to another machine is not this one's",
       [&](FakeRouter& r) { r.table[7500] = oursToAnotherMachine; },
       Kind::Refused,
       "to 192.168.1.9:7500 for \"Vantorra\"",
       {{7500, oursToAnotherMachine}},
       {{7500, oursToAnotherMachine}}},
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
    // The router lives on the stack for this loop pass, so the shared_ptr is given a deleter that
    // does nothing.
    FakeGateway gateway(std::shared_ptr<FakeRouter>(&router, [](FakeRouter*) {}));
    PortMapper mapper(gateway, 7500);
    const Outcome outcome = mapper.open();
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.port, 7500) << c.name;
    EXPECT_NE(outcome.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << outcome.reason;
    // Only a forwarded port reports the router's outside address; every other outcome leaves it
    // empty.
    EXPECT_EQ(outcome.externalAddress, c.kind == Kind::Forwarded ? "203.0.113.7" : "") << c.name;
    EXPECT_EQ(mapper.mapped(), c.kind == Kind::Forwarded) << c.name;
    EXPECT_EQ(router.table, c.opened) << c.name;
    const std::size_t requestsBeforeClose = router.requests.size();
    // close reports done even when open mapped nothing.
    EXPECT_TRUE(mapper.close().done()) << c.name;
    EXPECT_EQ(router.table, c.closed) << c.name;
    // Only a port this run mapped is given back: nothing is asked of the router otherwise.
    EXPECT_EQ(router.requests.size() - requestsBeforeClose, c.kind == Kind::Forwarded ? 1u : 0u) << c.name;
  }
}

TEST(PortMapperTest, RenewingAsksForTheSameLeaseAgainAndBringsBackAForgottenMapping) {
  // Runs once against a router that keeps leases that end and once against one that keeps only
  // permanent leases.
  for (const bool permanentOnly : {false, true}) {
    auto router = std::make_shared<FakeRouter>();
    router->permanentLeasesOnly = permanentOnly;
    FakeGateway gateway(router);
    PortMapper mapper(gateway, 7501);
    // Before open has mapped anything, renew succeeds without sending any request.
    EXPECT_TRUE(mapper.renew().done());  // nothing mapped: nothing asked
    EXPECT_TRUE(router->requests.empty());
    ASSERT_EQ(mapper.open().kind, Kind::Forwarded);
    router->table.clear();  // the router restarted
    router->requests.clear();
    EXPECT_TRUE(mapper.renew().done());
    const int lease = permanentOnly ? 0 : kLeaseSeconds;
    // Renew sends one add with the lease open ended up using: kLeaseSeconds, or 0 on the
    // permanent-only router, which puts the cleared mapping back.
    EXPECT_EQ(router->requests, std::vector<std::string>{"add 7501 " + std::to_string(lease)});
    EXPECT_EQ(router->table, (std::map<std::uint16_t, Forward>{{7501, {"192.168.1.2", kDescription, lease}}}));
    router->addError = 501;
    // When the router refuses the add, renew returns the router's error code instead of done.
    EXPECT_EQ(mapper.renew().code, 501);
  }
}

TEST(PortMapperTest, AReplacedMappingIsRemovedBeforeItIsAddedAgain) {
  auto router = std::make_shared<FakeRouter>();
  // A mapping of 7500 to this machine under the game's description, with a short lease, counts as
  // the game's own.
  router->table[7500] = {"192.168.1.2", kDescription, 5};
  FakeGateway gateway(router);
  PortMapper mapper(gateway, 7500);
  ASSERT_EQ(mapper.open().kind, Kind::Forwarded);
  // open first looks up the router, then its outside address, then the existing entry, and only
  // then removes it and adds the new mapping.
  EXPECT_EQ(router->requests,
            (std::vector<std::string>{"find", "external", "entry 7500", "remove 7500", "add 7500 3600"}));
}

// A lease file of its own in the temporary folder, gone with the test.
struct LeaseFile {
  // The process id and the per-instance counter give each LeaseFile its own path, even within one
  // test.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vantorra-leases-" + std::to_string(getpid()) + "-" + std::to_string(next++)))
                         .string();
  // Removing a file that is not there is not an error, so a test may leave no file behind.
  ~LeaseFile() { std::filesystem::remove(path); }
  static inline int next = 0;
};

TEST(PortMapperTest, APermanentLeaseIsWrittenDownUntilItIsGivenBackAndACrashedRunsIsRemovedAtTheNextStart) {
  auto router = std::make_shared<FakeRouter>();
  router->permanentLeasesOnly = true;
  FakeGateway gateway(router);
  const LeaseFile file;
  const Lease lease{7500, "192.168.1.2"};
  {
    // The permanent-only router makes this mapping permanent, so it is written to the lease file.
    PortMapper crashed(gateway, 7500, kLeaseSeconds, file.path);
    ASSERT_EQ(crashed.open().kind, Kind::Forwarded);
    EXPECT_EQ(LeaseRecord(file.path).read(), std::vector<Lease>{lease});
  }  // ends without giving the port back
  // The next run hosts on another port: the mapping the crashed run left goes all the same.
  router->requests.clear();
  PortMapper next(gateway, 7501, kLeaseSeconds, file.path);
  ASSERT_EQ(next.open().kind, Kind::Forwarded);
  // Before mapping 7501, the next run looks up and removes the 7500 mapping from the file. It then
  // asks for kLeaseSeconds and, as this router keeps only permanent leases, for a lease of 0.
  EXPECT_EQ(router->requests, (std::vector<std::string>{"find", "external", "entry 7500", "remove 7500", "entry 7501",
                                                        "add 7501 3600", "add 7501 0"}));
  EXPECT_EQ(router->table, (std::map<std::uint16_t, Forward>{{7501, {"192.168.1.2", kDescription, 0}}}));
  // The file now holds only the new permanent mapping, because the old one was dropped once
  // removed.
  EXPECT_EQ(LeaseRecord(file.path).read(), (std::vector<Lease>{{7501, "192.168.1.2"}}));
  EXPECT_TRUE(next.close().done());
  EXPECT_TRUE(router->table.empty());
  EXPECT_TRUE(LeaseRecord(file.path).read().empty());
  // Once its last lease is given back, the file itself is deleted, not left empty.
  EXPECT_FALSE(std::filesystem::exists(file.path));
}

// What the next run does with each permanent mapping written down by an earlier one (port 7500),
// before it maps port 7501 with a lease that ends.
TEST(PortMapperTest, AWrittenDownPermanentMappingIsRemovedOnlyWhenItIsStillTheGames) {
  struct Written {
    const char* name;
    std::function<void(FakeRouter&)> setUp;
    Lease written;
    // removed also holds when the router never had the mapping, because it only checks that 7500
    // is absent.
    bool removed;  // the router's mapping of 7500 is gone
    bool kept;     // the lease file still holds it
  };
  const Forward left{"192.168.1.2", kDescription, 0};
  // Only a mapping that still belongs to the game on this machine is removed. A mapping made from
  // another address is left for a run there, and one the router forgot or another program now
  // holds is dropped from the file. When no router answers, the entry stays for a later run.
  const Written cases[] = {
      {"left by a crashed run: removed",
       [&](FakeRouter& r) { r.table[7500] = left; },
       {7500, "192.168.1.2"},
       true,
       false},
      {"the router forgot it: forgotten", [](FakeRouter&) {}, {7500, "192.168.1.2"}, true, false},
      {"another program holds the port now: left to it and forgotten",
       [](FakeRouter& r) {
         r.table[7500] = {"192.168.1.2", "OtherApp", 0};
       },
       {7500, "192.168.1.2"},
       false,
       false},
      {"made from another address of this machine: left for a run there",
       [](FakeRouter& r) {
         r.table[7500] = {"192.168.1.5", kDescription, 0};
       },
       {7500, "192.168.1.5"},
       false,
       true},
      {"no router answers: kept for the next run",
       [&](FakeRouter& r) {
         r.table[7500] = left;
         r.answers = false;
       },
       {7500, "192.168.1.2"},
       false,
       true},
  };
  for (const Written& c : cases) {
    auto router = std::make_shared<FakeRouter>();
    c.setUp(*router);
    const LeaseFile file;
    LeaseRecord(file.path).add(c.written);
    FakeGateway gateway(router);
    PortMapper mapper(gateway, 7501, kLeaseSeconds, file.path);
    const Outcome outcome = mapper.open();
    // With no router answering, open reports NoRouter; otherwise 7501 is forwarded whatever
    // happened to the old entry.
    EXPECT_EQ(outcome.kind, router->answers ? Kind::Forwarded : Kind::NoRouter) << c.name;
    EXPECT_EQ(!router->table.contains(7500), c.removed) << c.name;
    EXPECT_EQ(LeaseRecord(file.path).read(), c.kept ? std::vector<Lease>{c.written} : std::vector<Lease>{}) << c.name;
  }
}

TEST(PortMapperTest, ALeaseFileKeepsEachMappingOnceAndSkipsLinesItCannotRead) {
  const LeaseFile file;
  {
    std::ofstream written(file.path);
    // Only the first line is readable. The others are a port that is not a number, a port past
    // 65535, a missing address, an extra field and a blank line, and each is skipped.
    written << "7500 192.168.1.2\nport 192.168.1.2\n70000 192.168.1.2\n7502\n7503 192.168.1.2 extra\n\n";
  }
  LeaseRecord record(file.path);
  EXPECT_EQ(record.read(), (std::vector<Lease>{{7500, "192.168.1.2"}}));
  // Adding a lease already in the file does not repeat it.
  record.add({7500, "192.168.1.2"});
  record.add({7501, "192.168.1.3"});
  EXPECT_EQ(record.read(), (std::vector<Lease>{{7500, "192.168.1.2"}, {7501, "192.168.1.3"}}));
  // drop removes just the matching port and address pair.
  record.drop({7500, "192.168.1.2"});
  EXPECT_EQ(record.read(), (std::vector<Lease>{{7501, "192.168.1.3"}}));
  // A LeaseRecord with no path reads nothing.
  EXPECT_TRUE(LeaseRecord().read().empty());  // no file: nothing kept, nothing written
}

}  // namespace
}  // namespace vantorra::portmap::testing
