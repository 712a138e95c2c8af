#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorra::portmap {

// A mapping with no end that this game asked a router for: which port, to which address of this machine.
struct Lease {
  std::uint16_t port = 0;
  std::string client;
  bool operator==(const Lease&) const = default;
};

// The permanent mappings a run made and has not given back yet, kept in a small file so that the
// next run removes what a crash left: a router that keeps only permanent leases never forgets one.
// One line a mapping, "PORT CLIENT". Without a path nothing is kept.
class LeaseRecord {
 public:
  explicit LeaseRecord(std::string path = {});

  // What the file holds; a line that is not a port and an address is skipped.
  std::vector<Lease> read() const;
  void add(const Lease& lease);
  void drop(const Lease& lease);

 private:
  void write(const std::vector<Lease>& leases) const;

  std::string path_;
};

}  // namespace vantorra::portmap
