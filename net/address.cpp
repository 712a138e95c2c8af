/*
 * Parses a typed port, or a HOST[:PORT] destination, into a value or a one-line reason.
 * parseDestination splits the host from the port (bracketed IPv6, or one colon), checks the host,
 * then hands the port text to parsePort. Without a port text, the Destination keeps its default
 * port.
 */
#include "net/address.h"

#include <charconv>

namespace vantorra::net {

std::optional<std::uint16_t> parsePort(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses empty text, signs, trailing text such as "75a", zero, and numbers past 65535. Numbers
  // past unsigned's range fail inside from_chars.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::variant<Destination, std::string> parseDestination(std::string_view text, bool portRequired) {
  Destination destination;
  std::string_view host = text;
  std::optional<std::string_view> port;
  if (text.starts_with('[')) {
    // An IPv6 address keeps its colons inside brackets.
    const auto close = text.find(']');
    if (close == std::string_view::npos) return "an IPv6 address needs its closing bracket: " + std::string(text);
    // "[::1]:7501" gives host "::1" and rest ":7501"; "[::1]" gives an empty rest and no port.
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return "expected :PORT after the address: " + std::string(text);
      port = rest.substr(1);
    }
  } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    // Two colons without brackets, as in "2001:db8::1", cannot be told from HOST:PORT, so they are
    // refused.
    if (text.find(':') != colon) return "an IPv6 address goes in brackets, as [2001:db8::1]:7500";
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  // "", ":7500" and "[]" all end here.
  if (host.empty()) return "a host's name or address is needed: " + std::string(text);
  if (host.find_first_of(" \t\r\n") != std::string_view::npos) return "a host's name holds no blanks";
  destination.host = std::string(host);
  if (port) {
    const auto number = parsePort(*port);
    if (!number) return "the port is a number from 1 to 65535: " + std::string(*port);
    destination.port = *number;
  } else if (portRequired) {
    return "HOST:PORT is needed, as 192.0.2.1:7500: " + std::string(text);
  }
  return destination;
}

}  // namespace vantorra::net
