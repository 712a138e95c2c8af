/*
 * Counts the round shown by adding one to the number of FIGHT-button clicks in a recording.
 */
#include "tape/tape.h"

namespace vantorra::tape {

int Tape::round() const {
  int fights = 0;
  for (const Entry& entry : entries) fights += entry.kind == Entry::Kind::Click && entry.button == kFightButton;
  return 1 + fights;
}

}  // namespace vantorra::tape
