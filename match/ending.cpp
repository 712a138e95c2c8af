/*
 * Maps an outcome to its exit status, and a session's end reason to an ending.
 */
#include "match/ending.h"

namespace vantorra::match {

int exitStatus(Outcome outcome) {
  switch (outcome) {
    case Outcome::Played: return 0;
    case Outcome::Refused: return 2;
    case Outcome::Desync: return 3;
    case Outcome::PeerLost: return 4;
    case Outcome::Stopped: return 5;
  }
  // Reached only for a value outside the enum, which exits as a lost peer.
  return 4;
}

bool Ending::playOnLocally() const {
  return reason == online::EndReason::PeerExit || reason == online::EndReason::PeerSilent ||
         reason == online::EndReason::Desync;
}

Ending endingOf(online::EndReason reason) {
  // Every reason starts as a lost peer; only a local exit becomes played and a desync a desync.
  Ending ending{Outcome::PeerLost, reason, std::string(online::describe(reason))};
  if (reason == online::EndReason::LocalExit) ending.outcome = Outcome::Played;
  if (reason == online::EndReason::Desync) ending.outcome = Outcome::Desync;
  return ending;
}

}  // namespace vantorra::match
