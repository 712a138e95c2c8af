/*
 * Copies a recording's entries before a frame clamped to 0..endFrame, and sets roundStart to the
 * count of entries up to the last click on the fight button among them, 0 if none.
 */
#include "playback/branch.h"

#include <algorithm>

namespace vantorra::playback {

tape::Tape framesBefore(const tape::Tape& tape, std::int64_t frame) {
  tape::Tape before;
  before.endFrame = std::clamp<std::int64_t>(frame, 0, tape.endFrame);
  for (const tape::Entry& entry : tape.entries) {
    if (entry.frame >= before.endFrame) break;
    before.entries.push_back(entry);
    if (entry.kind == tape::Entry::Kind::Click && entry.button == tape::kFightButton)
      before.roundStart = before.entries.size();
  }
  return before;
}

}  // namespace vantorra::playback
