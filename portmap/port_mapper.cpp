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

PortMapper::PortMapper(Gateway& gateway, std::uint16_t port, int leaseSeconds)
    : gateway_(gateway), port_(port), leaseSeconds_(leaseSeconds) {}

Outcome PortMapper::refused(std::string reason) const { return {Outcome::Kind::Refused, port_, "", std::move(reason)}; }

Outcome PortMapper::open() {
  const Search search = gateway_.find();
  if (!search.answered) return {Outcome::Kind::NoRouter, port_};
  if (!search.problem.empty()) return refused(search.problem);
  client_ = gateway_.localAddress();
  std::string external;
  if (const Answer answer = gateway_.externalAddress(external); !answer.done())
    return refused("it did not say its own address: " + words(answer));
  if (external.empty() || external == "0.0.0.0") return refused("it has no address outside");
  Entry entry;
  if (const Answer answer = gateway_.entry(port_, entry); answer.done()) {
    // This port of this machine is the game's now: what forwards it here was left by a run that ended without
    // giving it back, and is replaced rather than joined by a second one.
    if (entry.client != client_) return refused("it forwards the port to " + entry.client + " already");
    if (const Answer removed = gateway_.remove(port_); !removed.done())
      return refused("the old mapping stays: " + words(removed));
  }
  Answer added = gateway_.add(port_, client_, kDescription, leaseSeconds_);
  if (added.code == kOnlyPermanentLeases) {
    // An older router keeps mappings until they are removed; the game removes it when it ends.
    leaseSeconds_ = 0;
    added = gateway_.add(port_, client_, kDescription, leaseSeconds_);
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
  return gateway_.remove(port_);
}

}  // namespace vantorra::portmap
