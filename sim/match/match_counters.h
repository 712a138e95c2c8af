#pragma once

#include <cstdint>
#include <string>

#include "online/session.h"

namespace vantorra::sim {

// What a side of a match prints of its session when the match ends.
struct MatchFigures {
  online::Counters counters;
  std::int64_t frames = 0;          // frames played
  double seconds = 0;               // real time since the first frame played
  std::int64_t droppedForeign = 0;  // datagrams from other addresses
  int roundTripMs = 0;
};

// A match shorter than this has no rates: over a moment, a handful of
// handshake bytes would read as thousands a second.
inline constexpr double kShortestRatedSeconds = 1.0;

// The figures as one line, without its end.
std::string countersLine(const MatchFigures& figures);

}  // namespace vantorra::sim
