#pragma once

#include <chrono>

namespace vantorra::portmap {

// Ports being given back to the router after their match ended. The giving
// back runs on a thread of its own, so neither the window nor the runner
// waits for a slow router when a match ends; the program waits for them only
// as it exits, and then no longer than a bound (a router that does not
// answer keeps the port until its lease ends).
namespace releases {

// A port is being given back; finished() follows on whichever thread gave it back.
void started();
void finished();
// Waits until every port started is given back, at most `bound`; true when none is left.
bool waitForAll(std::chrono::milliseconds bound);
// As the program exits (after main), waits for them, at most the longest bound asked for here.
void waitAtExit(std::chrono::milliseconds bound);

}  // namespace releases
}  // namespace vantorra::portmap
