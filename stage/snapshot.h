#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/clock.h"
#include "stage/color.h"

namespace vantorra::stage {

// The whole state of a game as a value: everything any handler can change on
// both screens, every timer's flag and next tick, the clock, the random
// source's position and the state blocks the logic keeps beside its objects
// (the fight state). Taken between two steps, never inside a tick. Restoring
// it and playing the same input gives the same game again, so it serves to
// rewind a fight and to check that one always plays out the same way.
struct Snapshot {
  struct ScreenState {
    bool loaded = false;
    bool visible = false;
    Color backColor = 0;
    bool operator==(const ScreenState&) const = default;
  };
  // Left, Width and Visible for every kind; the picture only for images.
  struct ObjectState {
    int left = 0;
    int width = 0;
    bool visible = false;
    std::int32_t picture = kNoPicture;
    bool operator==(const ObjectState&) const = default;
  };
  struct TimerState {
    bool enabled = false;
    bool tickedInHeldStep = false;  // it does not tick again when the held step goes on
    VirtualTime due = 0;            // Timer::kNotScheduled when no tick is pending
    bool operator==(const TimerState&) const = default;
  };
  // A picture is named by its screen and serial: the title screen's count from here.
  static constexpr std::int32_t kNoPicture = -1;
  static constexpr std::int32_t kTitlePictures = 1 << 20;

  VirtualTime now = 0;
  bool ended = false;
  // A result waiting for the host, and the step it holds: no step is held while none waits.
  std::string waitingMessage;
  VirtualTime heldStepEnd = Clock::kNoHeldStep;
  std::uint32_t random = 0;
  std::array<ScreenState, 2> screens{};  // the fight screen, then the title screen
  std::vector<ObjectState> objects;      // both screens' objects in stacking order, timers left out
  std::vector<std::string> captions;     // the labels' and buttons' captions, in the same order
  std::vector<TimerState> timers;        // both screens' timers in table order
  std::vector<std::byte> blocks;         // the logic's own state blocks, one after another

  bool operator==(const Snapshot&) const = default;
};

// A 64-bit checksum of everything a snapshot holds: equal snapshots always
// give equal sums, and a difference anywhere changes the sum all but surely.
std::uint64_t checksum(const Snapshot& snapshot);

}  // namespace vantorra::stage
