#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorra::net {

// The port a host waits on unless told otherwise.
inline constexpr std::uint16_t kDefaultPort = 7500;

// Where a guest sends: a host's name or address and its port.
struct Destination {
  std::string host;
  std::uint16_t port = kDefaultPort;
  bool operator==(const Destination&) const = default;
};

// A port from 1 to 65535, or nothing.
std::optional<std::uint16_t> parsePort(std::string_view text);

// HOST[:PORT] as typed ("192.0.2.1:7500", "example.org", "[2001:db8::1]:7501");
// without a port, the default one unless it is required. The destination, or
// the one line saying what is wrong with it.
std::variant<Destination, std::string> parseDestination(std::string_view text, bool portRequired);

}  // namespace vantorra::net
