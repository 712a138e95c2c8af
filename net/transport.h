#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorra::net {

// Someone a datagram came from, as the transport tells them apart and writes
// them for the player ("192.0.2.1:7500", "[2001:db8::1]:7500").
using Peer = std::string;

struct Received {
  Peer from;
  std::vector<std::uint8_t> bytes;
};

// Datagrams between this machine and the other player's, and nothing of what
// they say: no session, no packet, no game. Modelled on a non-blocking socket:
// the match sends when it likes and takes what came when it likes.
//
// What another way to reach the other machine (ICE through a lobby, a relay)
// needs to give to plug in: a way to start (open), a peer to send to once the
// other side is found (onPeerKnown, before which a guest's datagrams go
// nowhere), datagrams each no larger than a packet delivered unreliably and
// unordered, the senders told apart, and one line saying why it failed. The
// match does the rest: the handshake, the choice of a host's guest, the
// refusal of a second one, the timeouts.
class Transport {
 public:
  virtual ~Transport() = default;

  // Starts reaching the other machine (a host waits, a guest looks for its
  // host): why it cannot start, or nothing.
  virtual std::optional<std::string> open() = 0;
  // One datagram to a peer. A guest sends only to the peer it was told of.
  virtual void send(const Peer& to, std::span<const std::uint8_t> bytes) = 0;
  // What came since the last call, oldest first, a bounded number at a time:
  // where more wait, onReadable is told again on the next turn of the event loop.
  virtual std::vector<Received> receive() = 0;
  // The other machine as the player knows it before it answered ("example.org:7500").
  virtual std::string destinationText() const = 0;

  // Datagrams wait to be received.
  std::function<void()> onReadable;
  // A guest knows where its host is: datagrams may go there from now on.
  std::function<void(const Peer& host)> onPeerKnown;
  // Why the other machine cannot be reached, in one line for the player.
  std::function<void(const std::string& why)> onFailed;
};

}  // namespace vantorra::net
