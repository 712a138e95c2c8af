/*
 * Formats what one side of a match prints of its session at the end into a single line of text.
 * The rollback count and the bytes sent each carry a per-second rate that rate() works out from
 * the match's real seconds, or a note in its place when the match was too short to rate.
 */
#include "sim/match/match_counters.h"

#include <cinttypes>
#include <cstdio>

namespace vantorra::sim {
namespace {

// "(12.50 a second)", or what a match too short for rates says instead.
std::string rate(std::int64_t count, double seconds, int decimals) {
  // Written as a negation so that a NaN duration takes this branch too.
  if (!(seconds >= kShortestRatedSeconds)) return "(no rate: under a second of match)";
  char text[64];
  // For example, 25 rollbacks over 2.0 seconds with 2 decimals gives "(12.50 a second)".
  std::snprintf(text, sizeof text, "(%.*f a second)", decimals, double(count) / seconds);
  return text;
}

}  // namespace

std::string countersLine(const MatchFigures& f) {
  const online::Counters& c = f.counters;
  char line[512];
  // Each argument must stay in step with its conversion: the int64 counters use PRId64, the
  // seconds and average use floating ones, and the round trip uses %d.
  std::snprintf(line, sizeof line,
                "online: %" PRId64 " frames in %.1f s; rollbacks %" PRId64 " %s, depth average %.2f, largest %" PRId64
                "; frames waited %" PRId64 "; bytes sent %" PRId64 " %s; packets sent %" PRId64 ", received %" PRId64
                ", lost %" PRId64 "; dropped: %" PRId64 " malformed, %" PRId64 " of another session, %" PRId64
                " from other addresses; round trip %d ms",
                f.frames, f.seconds, c.rollbacks, rate(c.rollbacks, f.seconds, 2).c_str(), c.averageRollback(),
                c.largestRollback, c.framesWaited, c.bytesSent, rate(c.bytesSent, f.seconds, 0).c_str(), c.packetsSent,
                c.packetsReceived, c.packetsLost, c.droppedMalformed, c.droppedWrongNonce, f.droppedForeign,
                f.roundTripMs);
  return line;
}

}  // namespace vantorra::sim
