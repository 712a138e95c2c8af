#pragma once

#include <cstdint>
#include <string>

namespace vantorra::portmap {

// A router's answer to one request: 0 for done, else its error code and words.
struct Answer {
  int code = 0;
  std::string text;
  bool done() const { return code == 0; }
};

// The router's error for a port it forwards nowhere, and for a lease it cannot keep.
inline constexpr int kNoSuchEntry = 714;
inline constexpr int kOnlyPermanentLeases = 725;

// Where the router already forwards a port.
struct Entry {
  std::string client;  // the address on the local network
  std::uint16_t clientPort = 0;
  std::string description;
};

// What looking for the router found.
struct Search {
  bool answered = false;  // a router answered on the local network
  std::string problem;    // why the router that answered cannot forward; empty: it can
};

// The local network's router as a port mapper sees it: one at a time, each
// call may wait on the network (a bounded time), none is made on the thread
// that paints or plays.
class Gateway {
 public:
  virtual ~Gateway() = default;
  virtual Search find() = 0;
  // This machine's address as the router sees it (after find).
  virtual std::string localAddress() = 0;
  virtual Answer externalAddress(std::string& address) = 0;
  virtual Answer entry(std::uint16_t port, Entry& found) = 0;
  // UDP from the router's port to the same port of client; a lease of 0 lasts until removed.
  virtual Answer add(std::uint16_t port, const std::string& client, const std::string& description,
                     int leaseSeconds) = 0;
  virtual Answer remove(std::uint16_t port) = 0;
};

}  // namespace vantorra::portmap
