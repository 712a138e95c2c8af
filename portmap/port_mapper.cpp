#include "portmap/port_mapper.h"

namespace vantorra::portmap {
namespace {

std::string words(const Answer& answer) {
  if (answer.text.empty()) return "error " + std::to_string(answer.code);
  return answer.text + " (" + std::to_string(answer.code) + ")";
}

}  // namespace

std::string describe(const Outcome& outcome) {
  const std::string port = std::to_string(outcome.port);
  const std::string yourself = ": this works on your local network, or forward UDP port " + port + " yourself";
  switch (outcome.kind) {
    case Outcome::Kind::Forwarded:
      return "Your router forwarded port " + port + ": give the other player " + outcome.externalAddress + ":" + port;
    case Outcome::Kind::NoRouter: return "No router answered" + yourself;
    case Outcome::Kind::Refused:
      return "Your router did not forward port " + port + " (" + outcome.reason + ")" + yourself;
    case Outcome::Kind::Off: break;
  }
  return "Port mapping is off" + yourself;
}

PortMapper::PortMapper(Gateway& gateway, std::uint16_t port, int leaseSeconds, std::string leaseFile)
    : gateway_(gateway), port_(port), leaseSeconds_(leaseSeconds), leases_(std::move(leaseFile)) {}

Outcome PortMapper::refused(std::string reason) const { return {Outcome::Kind::Refused, port_, "", std::move(reason)}; }

// The game's own mapping: its name, to this machine, to the port it was made for.
bool PortMapper::ours(const Entry& entry, std::uint16_t port) const {
  return entry.description == kDescription && entry.client == client_ && entry.clientPort == port;
}

// A permanent mapping stays in the router until someone removes it: what a run that crashed left is
// removed now. One the router no longer has, or that another program holds now, is forgotten; one
// made from another address of this machine, or that the router would not remove, waits for a later run.
void PortMapper::removeLeftPermanentMappings() {
  for (const Lease& lease : leases_.read()) {
    if (lease.client != client_) continue;
    Entry entry;
    const Answer found = gateway_.entry(lease.port, entry);
    if (found.code != kNoSuchEntry && !found.done()) continue;  // the router did not say: the next run asks again
    if (found.done() && ours(entry, lease.port) && !gateway_.remove(lease.port).done()) continue;
    leases_.drop(lease);
  }
}

Outcome PortMapper::open() {
  const Search search = gateway_.find();
  if (!search.answered) return {Outcome::Kind::NoRouter, port_};
  if (!search.problem.empty()) return refused(search.problem);
  client_ = gateway_.localAddress();
  std::string external;
  if (const Answer answer = gateway_.externalAddress(external); !answer.done())
    return refused("it did not say its own address: " + words(answer));
  if (external.empty() || external == "0.0.0.0") return refused("it has no address outside");
  removeLeftPermanentMappings();
  Entry entry;
  if (const Answer answer = gateway_.entry(port_, entry); answer.done()) {
    // Only the game's own mapping of this port, left by a run that ended without giving it back, is replaced
    // (rather than joined by a second one); another program keeps what it made.
    if (!ours(entry, port_)) {
      const std::string holder = entry.description.empty() ? "another program" : "\"" + entry.description + "\"";
      return refused("it forwards the port to " + entry.client + ":" + std::to_string(entry.clientPort) + " for " +
                     holder + " already");
    }
    if (const Answer removed = gateway_.remove(port_); !removed.done())
      return refused("the old mapping stays: " + words(removed));
  }
  Answer added = gateway_.add(port_, client_, kDescription, leaseSeconds_);
  if (added.code == kOnlyPermanentLeases) {
    // An older router keeps mappings until they are removed: the game removes it when it ends, and
    // writes it down first, so that the next run removes it when this one cannot.
    leaseSeconds_ = 0;
    leases_.add({port_, client_});
    added = gateway_.add(port_, client_, kDescription, leaseSeconds_);
    if (!added.done()) leases_.drop({port_, client_});
  }
  if (!added.done()) return refused(words(added));
  mapped_ = true;
  return {Outcome::Kind::Forwarded, port_, external};
}

Answer PortMapper::renew() {
  if (!mapped_) return {};
  return gateway_.add(port_, client_, kDescription, leaseSeconds_);
}

Answer PortMapper::close() {
  if (!mapped_) return {};
  mapped_ = false;
  const Answer removed = gateway_.remove(port_);
  if (leaseSeconds_ == 0 && (removed.done() || removed.code == kNoSuchEntry)) leases_.drop({port_, client_});
  return removed;
}

}  // namespace vantorra::portmap
