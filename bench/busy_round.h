#pragma once

#include <cstdint>
#include <vector>

#include "tape/tape.h"

namespace vantorra::bench {

// A busy round of the given length: both fighters walk in and out and strike every second.
inline tape::Tape busyRound(std::int64_t seconds) {
  tape::Tape tape;
  auto add = [&tape](std::int64_t frame, tape::Entry::Kind kind, int key) {
    tape.entries.push_back({frame, kind, key, {}});
  };
  // Player 1: Right, Left, Insert (punch); Player 2: A (forward), D (back), R (punch).
  const int player1[] = {39, 37, 45};
  const int player2[] = {65, 68, 82};
  for (std::int64_t second = 0; second < seconds; ++second) {
    const std::int64_t at = second * 60;
    const int walk = second % 2 == 0 ? 0 : 1;
    add(at, tape::Entry::Kind::KeyDown, player1[walk]);
    add(at + 3, tape::Entry::Kind::KeyDown, player2[walk]);
    add(at + 40, tape::Entry::Kind::KeyUp, player1[walk]);
    add(at + 43, tape::Entry::Kind::KeyUp, player2[walk]);
    add(at + 45, tape::Entry::Kind::KeyDown, player1[2]);
    add(at + 46, tape::Entry::Kind::KeyUp, player1[2]);
    add(at + 50, tape::Entry::Kind::KeyDown, player2[2]);
    add(at + 51, tape::Entry::Kind::KeyUp, player2[2]);
  }
  tape.endFrame = seconds * 60;
  return tape;
}

// Frames all over the recording, in an order no cache can guess.
inline std::vector<std::int64_t> framesAllOver(std::int64_t endFrame) {
  std::vector<std::int64_t> frames;
  std::uint32_t x = 12345;
  for (int i = 0; i < 256; ++i) {
    x = x * 1103515245u + 12345u;
    frames.push_back(static_cast<std::int64_t>((x >> 8) % static_cast<std::uint32_t>(endFrame + 1)));
  }
  return frames;
}

}  // namespace vantorra::bench
