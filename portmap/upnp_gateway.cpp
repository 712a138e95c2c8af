/*
 * Wraps miniupnpc as a Gateway. find() runs the two discovery searches, asks UPNP_GetValidIGD to
 * pick a router, and keeps its control addresses and this machine's address in Device. The other
 * calls read what find() stored there, so they depend on it having run. Each library result code
 * becomes an Answer through answer().
 */
#include "portmap/upnp_gateway.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <cstdlib>

namespace vantorra::portmap {
namespace {

// Every mapping read, added or removed here is UDP.
constexpr const char* kProtocol = "UDP";
// What discovery asks for, one after the other until something answers: every router answers the first
// (a newer one as the older kind too), a few only the second.
constexpr const char* kSearched[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                     "urn:schemas-upnp-org:service:WANIPConnection:1", nullptr};

// Success gives an empty Answer; any other code keeps the code and miniupnpc's text for it, or an
// empty text when the library has none.
Answer answer(int code) {
  if (code == UPNPCOMMAND_SUCCESS) return {};
  const char* text = strupnperror(code);
  return {code, text ? text : ""};
}

}  // namespace

// The router found: its control addresses and this machine's address towards it.
struct UpnpGateway::Device {
  UPNPUrls urls{};
  IGDdatas data{};
  char localAddress[64] = {};
  // Set when UPNP_GetValidIGD returned non-zero, so the destructor frees the URLs only when the
  // library filled them.
  bool found = false;
  ~Device() {
    if (found) FreeUPNPUrls(&urls);
  }
  const char* control() const { return urls.controlURL; }
  // Every request goes to the service type of the first service the router described.
  const char* service() const { return data.first.servicetype; }
};

UpnpGateway::UpnpGateway() : device_(std::make_unique<Device>()) {}
UpnpGateway::~UpnpGateway() = default;

Search UpnpGateway::find() {
  int error = 0;
  // The null entry ending kSearched ends the searches; each one listens kDiscoveryMs from any
  // local port.
  UPNPDev* devices =
      upnpDiscoverDevices(kSearched, kDiscoveryMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 0);
  // No device answered either search: an empty Search, meaning no router.
  if (!devices) return {};
  Device& device = *device_;
#if MINIUPNPC_API_VERSION >= 18
  char wanAddress[64] = {};
  const int kind = UPNP_GetValidIGD(devices, &device.urls, &device.data, device.localAddress,
                                    sizeof device.localAddress, wanAddress, sizeof wanAddress);
  // 1 a connected router, 2 one behind another router, 3 one not connected, 4 no router.
  constexpr int kConnected = 1, kBehindAnother = 2, kNotConnected = 3, kNotARouter = 4;
#else
  const int kind =
      UPNP_GetValidIGD(devices, &device.urls, &device.data, device.localAddress, sizeof device.localAddress);
  // 1 a connected router, 2 one not connected, 3 no router.
  constexpr int kConnected = 1, kBehindAnother = -1, kNotConnected = 2, kNotARouter = 3;
#endif
  // The device list is freed at once; the chosen router's URLs and data were already copied into
  // device.
  freeUPNPDevlist(devices);
  // A device that is not a router still sets found, so its URLs are freed later.
  device.found = kind != 0;
  if (kind == 0 || kind == kNotARouter) return {};
  if (kind == kNotConnected) return {true, "it is not connected"};
  if (kind == kBehindAnother) return {true, "it is behind another router"};
  // Any other non-zero value is reported as an unknown router rather than as one that is usable.
  if (kind != kConnected) return {true, "it answered as no known router does"};
  return {true, ""};
}

std::string UpnpGateway::localAddress() { return device_->localAddress; }

Answer UpnpGateway::externalAddress(std::string& address) {
  char text[64] = {};
  const int code = UPNP_GetExternalIPAddress(device_->control(), device_->service(), text);
  // The address is overwritten even when the call fails.
  address = text;
  return answer(code);
}

Answer UpnpGateway::entry(std::uint16_t port, Entry& found) {
  const std::string external = std::to_string(port);
  char client[64] = {}, clientPort[16] = {}, description[128] = {}, enabled[8] = {}, lease[32] = {};
  const int code = UPNP_GetSpecificPortMappingEntry(device_->control(), device_->service(), external.c_str(), kProtocol,
                                                    nullptr, client, clientPort, description, enabled, lease);
  // On failure found is left as the caller passed it.
  if (code == UPNPCOMMAND_SUCCESS) {
    found.client = client;
    found.clientPort = static_cast<std::uint16_t>(std::strtoul(clientPort, nullptr, 10));
    found.description = description;
  }
  return answer(code);
}

Answer UpnpGateway::add(std::uint16_t port, const std::string& client, const std::string& description,
                        int leaseSeconds) {
  const std::string number = std::to_string(port), lease = std::to_string(leaseSeconds);
  // The same number serves as both external and internal port, with no remote host.
  return answer(UPNP_AddPortMapping(device_->control(), device_->service(), number.c_str(), number.c_str(),
                                    client.c_str(), description.c_str(), kProtocol, nullptr, lease.c_str()));
}

Answer UpnpGateway::remove(std::uint16_t port) {
  const std::string number = std::to_string(port);
  return answer(UPNP_DeletePortMapping(device_->control(), device_->service(), number.c_str(), kProtocol, nullptr));
}

}  // namespace vantorra::portmap
