#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "online/session_types.h"

namespace vantorra::online {

// What happened in a session, for the door to show: the session's parts add
// them as things happen, and the door takes them (Session::takeEvents).
enum class SessionEventKind : std::uint8_t {
  Synchronised,     // the handshake ended: the match is played
  Interrupted,      // no packet for a while: the match goes on once one arrives
  Resumed,          // packets came again
  Desync,           // the two games' checksums differ: see Session::desync()
  PeerLeft,         // the match ended: reason says why (PeerExit, PeerSilent, HostFull, ...)
  WaitRecommended,  // this side runs ahead: frames tells how many frames to skip
};
struct SessionEvent {
  SessionEventKind kind = SessionEventKind::Synchronised;
  EndReason reason = EndReason::None;  // for PeerLeft (and Desync: EndReason::Desync)
  int frames = 0;                      // for WaitRecommended
  bool operator==(const SessionEvent&) const = default;
};

class EventQueue {
 public:
  void push(SessionEvent event) { events_.push_back(event); }
  // Events since the last call, oldest first.
  std::vector<SessionEvent> take() { return std::exchange(events_, {}); }

 private:
  std::vector<SessionEvent> events_;
};

}  // namespace vantorra::online
