#pragma once

#include <memory>

#include "portmap/gateway.h"

namespace vantorra::portmap {

// The router as a UPnP Internet Gateway Device, through miniupnpc.
class UpnpGateway : public Gateway {
 public:
  // How long discovery listens for the router's answer to each of its two searches: with no router
  // on the network the host knows it in about 2 s.
  static constexpr int kDiscoveryMs = 1000;

  UpnpGateway();
  ~UpnpGateway() override;

  Search find() override;
  std::string localAddress() override;
  Answer externalAddress(std::string& address) override;
  Answer entry(std::uint16_t port, Entry& found) override;
  Answer add(std::uint16_t port, const std::string& client, const std::string& description, int leaseSeconds) override;
  Answer remove(std::uint16_t port) override;

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

}  // namespace vantorra::portmap
