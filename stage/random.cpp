#include "stage/platform.h"

namespace vantorra::stage {

// A 24-bit linear congruential generator: small, fast and the same on every machine.
double FixedSequenceRandom::next() {
  state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
  return static_cast<double>(state_) / 16777216.0;
}

}  // namespace vantorra::stage
