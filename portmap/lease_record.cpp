/*
 * Keeps the leases as "PORT CLIENT" lines in one file, which is the only state. add() and drop()
 * each read the whole list, change it and write it back. A missing file reads as an empty list,
 * and an empty path reads nothing and writes nothing.
 */
#include "portmap/lease_record.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantorra::portmap {

LeaseRecord::LeaseRecord(std::string path) : path_(std::move(path)) {}

std::vector<Lease> LeaseRecord::read() const {
  std::vector<Lease> leases;
  if (path_.empty()) return leases;
  std::ifstream file(path_);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    unsigned long port = 0;
    std::string client, rest;
    if (!(words >> port >> client) || words >> rest || port == 0 || port > 65535) continue;
    leases.push_back({static_cast<std::uint16_t>(port), client});
  }
  return leases;
}

void LeaseRecord::add(const Lease& lease) {
  std::vector<Lease> leases = read();
  // A lease already listed is not added twice and the file is not rewritten.
  if (std::find(leases.begin(), leases.end(), lease) != leases.end()) return;
  leases.push_back(lease);
  write(leases);
}

void LeaseRecord::drop(const Lease& lease) {
  std::vector<Lease> leases = read();
  const auto gone = std::remove(leases.begin(), leases.end(), lease);
  // When nothing matched, the file is left as it was.
  if (gone == leases.end()) return;
  leases.erase(gone, leases.end());
  write(leases);
}

// Written whole to a file beside it and renamed over it: a run that ends halfway leaves the old list, not half of one.
void LeaseRecord::write(const std::vector<Lease>& leases) const {
  if (path_.empty()) return;
  const std::filesystem::path path(path_);
  std::error_code ignored;
  // An empty list removes the file rather than leaving an empty one.
  if (leases.empty()) {
    std::filesystem::remove(path, ignored);
    return;
  }
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  const std::filesystem::path fresh = path.string() + ".new";
  {
    std::ofstream file(fresh, std::ios::trunc);
    for (const Lease& lease : leases) file << lease.port << ' ' << lease.client << '\n';
    // A failed write skips the rename, so the old list stays in force.
    if (!file) return;
  }
  std::filesystem::rename(fresh, path, ignored);
}

}  // namespace vantorra::portmap
