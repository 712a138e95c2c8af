/*
 * Moves a slot between three forms: the one-line text of slotText, a runner script of frames,
 * keydown and keyup lines, and a file in a folder holding that script. Reading rebuilds each key's
 * frame from the waits before it.
 */
#include "training/slot.h"

#include <fstream>
#include <sstream>
#include <variant>

#include "script/command.h"
#include "script/line_reader.h"

namespace vantorra::training {

std::string slotText(const Slot& slot) {
  if (slot.empty()) return "empty";
  std::string text;
  for (const SlotKey& key : slot.keys) {
    text += std::to_string(key.frame) + (key.down ? '+' : '-') + std::to_string(key.code) + ' ';
  }
  return text + '/' + std::to_string(slot.length);
}

std::string slotScript(const Slot& slot) {
  std::string text = script::comment("a recording of the training dummy's keys") + '\n';
  int frame = 0;
  auto passTo = [&](int to) {
    // Writes a wait only when time passes, so keys of one frame sit together: keys at 0 and 3 in
    // 10 frames give keydown, frames 3, keyup, frames 7.
    if (to > frame) text += script::written(script::Frames{to - frame}) + '\n';
    frame = to;
  };
  for (const SlotKey& key : slot.keys) {
    passTo(key.frame);
    text += (key.down ? script::written(script::KeyDown{key.code}) : script::written(script::KeyUp{key.code})) + '\n';
  }
  passTo(slot.length);
  return text;
}

std::optional<Slot> slotFromScript(const std::string& text) {
  std::istringstream in(text);
  script::LineReader reader(in);
  Slot slot;
  long long frame = 0;
  while (const std::optional<script::Line> line = reader.next()) {
    const auto parsed = script::parse(line->text);
    const auto* command = std::get_if<script::Command>(&parsed);
    // Any line that is not a command, or a command other than a wait, a key or a blank, rejects
    // the whole script.
    if (command == nullptr) return std::nullopt;
    if (const auto* frames = std::get_if<script::Frames>(command)) {
      frame += frames->count;
      if (frame > 1'000'000) return std::nullopt;  // longer than any recording a player makes
    } else if (const auto* down = std::get_if<script::KeyDown>(command)) {
      // Each key takes the sum of the waits before it as its frame.
      slot.keys.push_back({static_cast<int>(frame), down->code, true});
    } else if (const auto* up = std::get_if<script::KeyUp>(command)) {
      slot.keys.push_back({static_cast<int>(frame), up->code, false});
    } else if (!std::holds_alternative<script::Blank>(*command)) {
      return std::nullopt;
    }
  }
  slot.length = static_cast<int>(frame);
  // A key on the recording's last frame still belongs to it.
  if (!slot.keys.empty() && slot.keys.back().frame >= slot.length) slot.length = slot.keys.back().frame + 1;
  return slot;
}

std::filesystem::path slotPath(const std::filesystem::path& folder, int number) {
  std::string name = "slot";
  return folder / name.append(std::to_string(number)).append(".sim");
}

std::optional<Slot> readSlot(const std::filesystem::path& folder, int number) {
  std::ifstream file(slotPath(folder, number));
  // A missing or unreadable file gives nothing, as does a script that fails to parse.
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return slotFromScript(text.str());
}

bool writeSlot(const std::filesystem::path& folder, int number, const Slot& slot) {
  std::error_code error;
  // The folder is made if needed; whether the file is then opened and written decides the result.
  std::filesystem::create_directories(folder, error);
  std::ofstream file(slotPath(folder, number), std::ios::trunc);
  file << slotScript(slot);
  return static_cast<bool>(file);
}

}  // namespace vantorra::training
