#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorra::training {

// A key of Player 2 pressed or let go, on a frame counted from the start of
// a recording (frame 0 is the frame in which it started).
struct SlotKey {
  int frame = 0;
  int code = 0;
  bool down = true;
  bool operator==(const SlotKey&) const = default;
};

// One of the dummy's recordings: its keys and how many frames it lasts.
struct Slot {
  std::vector<SlotKey> keys;
  int length = 0;  // 0: nothing recorded
  bool operator==(const Slot&) const = default;

  bool empty() const { return length == 0; }
};
inline constexpr int kSlotCount = 4;

// The slot in a line: "0+65 3-65 /10" is A pressed on frame 0, let go on
// frame 3, in a recording 10 frames long; "empty" when nothing is recorded.
std::string slotText(const Slot& slot);

// A slot as a file, in the runner's language (frames, keydown, keyup), so a
// recording also plays in the runner as it is.
std::string slotScript(const Slot& slot);
// The slot a script of frames, keydown and keyup holds; nothing when it
// holds anything else, and then the slot stays as it was.
std::optional<Slot> slotFromScript(const std::string& text);

// Slot files in a folder: slot1.sim ... slot4.sim.
std::filesystem::path slotPath(const std::filesystem::path& folder, int number);
std::optional<Slot> readSlot(const std::filesystem::path& folder, int number);
bool writeSlot(const std::filesystem::path& folder, int number, const Slot& slot);

}  // namespace vantorra::training
