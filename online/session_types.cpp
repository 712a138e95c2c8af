/*
 * Maps each reason a match can end for to the sentence shown to the player; None gives empty text.
 */
#include "online/session_types.h"

namespace vantorra::online {

std::string_view describe(EndReason reason) {
  switch (reason) {
    case EndReason::None: return "";
    case EndReason::LocalExit: return "You left the match";
    case EndReason::PeerExit: return "The other player left the match";
    case EndReason::PeerSilent: return "The other player is gone: nothing came for 5 seconds";
    case EndReason::Desync: return "The two games no longer agree; the match is saved for a bug report";
    case EndReason::VersionMismatch: return "The other machine plays another version of the game";
    case EndReason::HostFull: return "The host already plays with someone else";
    case EndReason::Unreachable: return "No answer from the host";
  }
  // Reached only for a value outside the named reasons.
  return "";
}

}  // namespace vantorra::online
