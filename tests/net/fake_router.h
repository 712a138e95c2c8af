#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "portmap/gateway.h"

namespace vantorra::portmap::testing {

// A home router as the port mapper sees it, in memory: its table of
// forwarded ports, the errors it is told to give, and every request it got.
// In secure mode, as real routers are, it forwards a port to its asker only.
struct FakeRouter {
  struct Forward {
    std::string client;
    std::string description;
    int leaseSeconds = 0;
    std::uint16_t clientPort = 0;  // 0: the port it came in on
    bool operator==(const Forward&) const = default;
  };

  std::mutex mutex;
  bool answers = true;
  std::string problem;
  std::string external = "203.0.113.7";
  std::string asker = "192.168.1.2";
  int externalError = 0;
  int addError = 0;  // every add fails with it
  bool permanentLeasesOnly = false;
  std::map<std::uint16_t, Forward> table;
  std::vector<std::string> requests;

  // While closed, looking for the router and removing a mapping wait (at most 10 s, which the test then sees).
  bool gateOpen = true;
  bool gateTimedOut = false;
  std::condition_variable gate;

  void openGate() {
    {
      const std::lock_guard lock(mutex);
      gateOpen = true;
    }
    gate.notify_all();
  }
};

class FakeGateway : public Gateway {
 public:
  explicit FakeGateway(std::shared_ptr<FakeRouter> router) : router_(std::move(router)) {}

  Search find() override {
    std::unique_lock lock(router_->mutex);
    router_->requests.push_back("find");
    if (!router_->gate.wait_for(lock, std::chrono::seconds(10), [this] { return router_->gateOpen; }))
      router_->gateTimedOut = true;
    return {router_->answers, router_->problem};
  }
  std::string localAddress() override {
    const std::lock_guard lock(router_->mutex);
    return router_->asker;
  }
  Answer externalAddress(std::string& address) override {
    const std::lock_guard lock(router_->mutex);
    router_->requests.push_back("external");
    if (router_->externalError) return {router_->externalError, "Action Failed"};
    address = router_->external;
    return {};
  }
  Answer entry(std::uint16_t port, Entry& found) override {
    const std::lock_guard lock(router_->mutex);
    router_->requests.push_back("entry " + std::to_string(port));
    const auto it = router_->table.find(port);
    if (it == router_->table.end()) return {kNoSuchEntry, "NoSuchEntryInArray"};
    const std::uint16_t clientPort = it->second.clientPort ? it->second.clientPort : port;
    found = {it->second.client, clientPort, it->second.description};
    return {};
  }
  Answer add(std::uint16_t port, const std::string& client, const std::string& description, int leaseSeconds) override {
    const std::lock_guard lock(router_->mutex);
    router_->requests.push_back("add " + std::to_string(port) + " " + std::to_string(leaseSeconds));
    if (router_->addError) return {router_->addError, "refused"};
    if (router_->permanentLeasesOnly && leaseSeconds != 0)
      return {kOnlyPermanentLeases, "OnlyPermanentLeasesSupported"};
    if (client != router_->asker) return {606, "Action not authorized"};
    const auto it = router_->table.find(port);
    if (it != router_->table.end() && it->second.client != client) return {718, "ConflictInMappingEntry"};
    router_->table[port] = {client, description, leaseSeconds};
    return {};
  }
  Answer remove(std::uint16_t port) override {
    std::unique_lock lock(router_->mutex);
    router_->requests.push_back("remove " + std::to_string(port));
    if (!router_->gate.wait_for(lock, std::chrono::seconds(10), [this] { return router_->gateOpen; }))
      router_->gateTimedOut = true;
    if (router_->table.erase(port) == 0) return {kNoSuchEntry, "NoSuchEntryInArray"};
    return {};
  }

 private:
  std::shared_ptr<FakeRouter> router_;
};

}  // namespace vantorra::portmap::testing
