/*
 * Splits a training line into words and hands it, by its first word, to a handler that checks the
 * word count and values, calls the Room and returns a message only when it refuses the line.
 * readRoom maps each known name to one of the Room's getters and writes the value as text.
 * roomNames lists the same names, with the slot names built by slotName in both places.
 */
#include "training/room_script.h"

#include <sstream>

namespace vantorra::training {
namespace {

// These are the words runRoomLine dispatches on, so isRoomLine accepts the lines runRoomLine
// handles.
constexpr std::string_view kWords[] = {"dummy", "reversal", "position", "state"};

std::vector<std::string> wordsOf(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A slot or state number from 1 to `most`.
std::optional<int> numberIn(const std::string& word, int most) {
  // Only one digit is read, so a range above 9 cannot be reached: numberIn("3", 4) gives 3, while
  // "5", "0" and "10" give nothing.
  if (word.size() != 1 || word[0] < '1' || word[0] > '0' + most) return std::nullopt;
  return word[0] - '0';
}

std::optional<std::string> dummyLine(Room& room, const std::vector<std::string>& w) {
  const std::string usage =
      "dummy takes stand, duck, block, block-after-first, cpu, record SLOT, stop, play SLOT once|loop or random";
  // Two-word forms come first: a mode name, then stop and random; random plays nothing, without a
  // message, when every slot is empty.
  if (w.size() == 2) {
    if (const auto mode = dummyModeNamed(w[1])) {
      room.setDummy(*mode);
      return std::nullopt;
    }
    if (w[1] == "stop") {
      room.stop();
      return std::nullopt;
    }
    if (w[1] == "random") {
      room.playRandom();
      return std::nullopt;
    }
  }
  const std::optional<int> slot = w.size() >= 3 ? numberIn(w[2], kSlotCount) : std::nullopt;
  if (w.size() == 3 && w[1] == "record") {
    // The messages say 1 to 4, the range kSlotCount sets.
    if (!slot) return "a slot is 1 to 4: " + w[2];
    room.record(*slot);
    return std::nullopt;
  }
  if (w.size() == 4 && w[1] == "play") {
    if (!slot) return "a slot is 1 to 4: " + w[2];
    if (w[3] != "once" && w[3] != "loop") return "dummy play SLOT takes once or loop: " + w[3];
    // An empty slot is refused here with a message, where Room::play alone would ignore it.
    if (room.slot(*slot).empty()) return "slot " + w[2] + " holds no recording";
    room.play(*slot, w[3] == "once" ? Playback::Once : Playback::Loop);
    return std::nullopt;
  }
  return usage;
}

std::optional<std::string> reversalLine(Room& room, const std::vector<std::string>& w) {
  // Any word count but three, or a bad slot, gives the general message; only the cue word gets its
  // own.
  const std::optional<int> slot = w.size() == 3 ? numberIn(w[1], kSlotCount) : std::nullopt;
  if (!slot) return "reversal takes a slot from 1 to 4 and hit, block, getup or off";
  if (w[2] == "hit")
    room.setReversal(*slot, ReversalCue::Hit);
  else if (w[2] == "block")
    room.setReversal(*slot, ReversalCue::Block);
  else if (w[2] == "getup")
    room.setReversal(*slot, ReversalCue::GetUp);
  else if (w[2] == "off")
    room.setReversal(*slot, std::nullopt);
  else
    return "reversal takes hit, block, getup or off: " + w[2];
  return std::nullopt;
}

std::optional<std::string> positionLine(Room& room, const std::vector<std::string>& w) {
  if (w.size() == 2 && w[1] == "centre")
    room.putAt(Position::Centre);
  else if (w.size() == 2 && w[1] == "left")
    room.putAt(Position::Left);
  else if (w.size() == 2 && w[1] == "right")
    room.putAt(Position::Right);
  else
    return "position takes centre, left or right";
  return std::nullopt;
}

std::optional<std::string> stateLine(Room& room, const std::vector<std::string>& w) {
  const std::optional<int> number = w.size() == 3 ? numberIn(w[2], Room::kSaveStates) : std::nullopt;
  // Through the short-circuit, w[1] is read only once the line is known to have three words.
  if (!number || (w[1] != "save" && w[1] != "load")) return "state takes save or load and a state 1 or 2";
  if (w[1] == "save") {
    // Saving again to a number replaces what it held.
    room.saveState(*number);
  } else if (!room.loadState(*number)) {
    return "no state saved as " + w[2];
  }
  return std::nullopt;
}

std::string slotName(int n) {
  // Training.Slot1 to Training.Slot4, shared by roomNames and readRoom so the two lists agree.
  std::string name = "Training.Slot";
  return name.append(std::to_string(n));
}

}  // namespace

bool isRoomLine(std::string_view text) {
  const std::vector<std::string> words = wordsOf(text);
  if (words.empty()) return false;
  for (std::string_view word : kWords) {
    if (words[0] == word) return true;
  }
  return false;
}

std::optional<std::string> runRoomLine(Room& room, std::string_view text) {
  const std::vector<std::string> w = wordsOf(text);
  // An empty or blank line is refused rather than ignored.
  if (w.empty()) return "an empty line";
  if (w[0] == "dummy") return dummyLine(room, w);
  if (w[0] == "reversal") return reversalLine(room, w);
  if (w[0] == "position") return positionLine(room, w);
  if (w[0] == "state") return stateLine(room, w);
  return "not a training line: " + w[0];
}

std::vector<std::string> roomNames() {
  std::vector<std::string> names{"Training.Dummy",          "Training.Frame",          "Training.Recording",
                                 "Training.Playing",        "Training.Played",         "Training.ReversalFrame",
                                 "Training.Player1.Inputs", "Training.Player2.Inputs", "Training.Player1.Meter",
                                 "Training.Player2.Meter",  "Training.Advantage"};
  for (int n = 1; n <= kSlotCount; ++n) names.push_back(slotName(n));
  return names;
}

std::optional<std::string> readRoom(const Room& room, std::string_view name) {
  if (name == "Training.Dummy") return std::string(nameOf(room.dummy()));
  if (name == "Training.Frame") return std::to_string(room.frame());
  if (name == "Training.Recording") return std::to_string(room.recordingSlot());
  if (name == "Training.Playing") return std::to_string(room.playingSlot());
  if (name == "Training.Played") return slotText(room.played());
  if (name == "Training.ReversalFrame") {
    // "none" until a reversal has started a playback.
    return room.lastReversalFrame() ? std::to_string(*room.lastReversalFrame()) : std::string("none");
  }
  if (name == "Training.Player1.Inputs") return room.inputs(1).text();
  if (name == "Training.Player2.Inputs") return room.inputs(2).text();
  if (name == "Training.Player1.Meter") return room.meter().rowText(1);
  if (name == "Training.Player2.Meter") return room.meter().rowText(2);
  if (name == "Training.Advantage") {
    // "none" while the meter has no advantage to give.
    return room.meter().advantage() ? std::to_string(*room.meter().advantage()) : std::string("none");
  }
  for (int n = 1; n <= kSlotCount; ++n) {
    if (name == slotName(n)) return slotText(room.slot(n));
  }
  return std::nullopt;
}

}  // namespace vantorra::training
