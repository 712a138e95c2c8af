#pragma once

#include <cstdint>
#include <string>

#include "online/session.h"

namespace vantorra::match {

// How a match ended, for the player and for the program that ran it.
enum class Outcome : std::uint8_t {
  Played,    // played to its end, or left by this side
  Refused,   // the door refused what it was asked to play (a bad script, a file it cannot write)
  Desync,    // the two games no longer agree
  PeerLost,  // unreachable, refused, silent, gone, full or of another version
  Stopped,   // a signal stopped it
};

// The one table of exit statuses.
int exitStatus(Outcome outcome);

struct Ending {
  Outcome outcome = Outcome::Played;
  online::EndReason reason = online::EndReason::None;
  std::string message;  // one line for the player; empty: none
  // The other player left or vanished, or the games parted: the window plays on with a game of its own.
  bool playOnLocally() const;
  int exitStatus() const { return match::exitStatus(outcome); }
};

// How the session's end reads: its reason, in the player's words.
Ending endingOf(online::EndReason reason);

}  // namespace vantorra::match
