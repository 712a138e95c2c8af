#pragma once

#include <cstdint>

#include "tape/tape.h"

namespace vantorra::playback {

// Where a round taken over from a recording starts: the recording's frames
// before the frame it was taken over at. Played back, they bring the game to
// the state it was taken over in, and the new input goes on from there.
tape::Tape framesBefore(const tape::Tape& tape, std::int64_t frame);

}  // namespace vantorra::playback
