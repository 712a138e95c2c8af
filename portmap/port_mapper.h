#pragma once

#include <cstdint>
#include <string>

#include "portmap/gateway.h"
#include "portmap/lease_record.h"

namespace vantorra::portmap {

// The name the router shows beside the port it forwards.
inline constexpr const char* kDescription = "Vantorra";
// A lease of an hour, renewed at half time while the match runs: a mapping
// the game could not remove goes away on its own. A router that keeps only
// permanent leases gets one, written down until it is removed.
inline constexpr int kLeaseSeconds = 3600;

// What asking the router got.
struct Outcome {
  enum class Kind { Forwarded, NoRouter, Refused, Off };
  Kind kind = Kind::Off;
  std::uint16_t port = 0;
  std::string externalAddress;  // Forwarded: where the guest sends
  std::string reason;           // Refused: the router's words
  bool operator==(const Outcome&) const = default;
};

// The one line the player reads: which address to give the other player.
std::string describe(const Outcome& outcome);

// Asks one router to forward one UDP port to this machine and gives it back.
// Each call waits on the router; the caller keeps it off the thread that plays.
class PortMapper {
 public:
  // leaseFile: where the permanent mappings not given back yet are written; empty, nowhere.
  PortMapper(Gateway& gateway, std::uint16_t port, int leaseSeconds = kLeaseSeconds, std::string leaseFile = {});

  // Finds the router, removes the permanent mappings an earlier run left
  // (written in the lease file), and maps the port. A mapping of the port
  // left by an earlier run (the game's name, this machine's address and port)
  // is replaced; any other program's or machine's is left alone, and the
  // port is not forwarded.
  Outcome open();
  // Asks again for the lease (the router may have forgotten the mapping); nothing when not mapped.
  Answer renew();
  // Gives the port back, when mapped.
  Answer close();
  bool mapped() const { return mapped_; }

 private:
  Outcome refused(std::string reason) const;
  bool ours(const Entry& entry, std::uint16_t port) const;
  void removeLeftPermanentMappings();

  Gateway& gateway_;
  std::uint16_t port_;
  int leaseSeconds_;
  LeaseRecord leases_;
  std::string client_;
  bool mapped_ = false;
};

}  // namespace vantorra::portmap
