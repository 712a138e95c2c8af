#include "shell/session/replay_script.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/readable.h"
#include "script/command.h"
#include "script/line_reader.h"
#include "script/script_file.h"
#include "stage/stage.h"

namespace vantorra::shell {

int ReplayScript::round() const {
  int fights = 0;
  for (const ReplayEvent& event : events)
    fights += event.kind == ReplayEvent::Kind::Click && event.button == kFightButton;
  return 1 + fights;
}
namespace {

// A frame so far on that its clock time still fits the clock; no recording reaches it.
constexpr std::int64_t kLastFrame = std::numeric_limits<stage::VirtualTime>::max() / stage::kUnitsPerFrame;

struct NumberedCommand {
  int line;
  script::Command command;
};

// Every command of the script, or the message of the first line the runner refuses.
std::variant<std::vector<NumberedCommand>, std::string> commandsOf(std::string_view text) {
  // The screens of a game that never runs: they only answer which buttons there are.
  stage::QuietPlatform platform;
  stage::Stage screens(platform);
  std::vector<NumberedCommand> commands;
  std::istringstream in{std::string(text)};
  script::LineReader reader(in);
  while (const std::optional<script::Line> line = reader.next()) {
    auto parsed = script::parse(line->text);
    if (const auto* malformed = std::get_if<script::Malformed>(&parsed)) {
      return script::atLine(line->number, malformed->message);
    }
    script::Command& command = std::get<script::Command>(parsed);
    if (auto* click = std::get_if<script::Click>(&command)) {
      const auto* button = game::objectNamed<stage::CommandButton>(screens, click->button);
      if (button == nullptr) return script::atLine(line->number, game::noSuchObject("button", click->button));
      click->button = button->name();
    }
    commands.push_back({line->number, std::move(command)});
  }
  return commands;
}

}  // namespace

std::variant<ReplayScript, std::string> readReplay(std::string_view text) {
  auto commands = commandsOf(text);
  if (auto* refused = std::get_if<std::string>(&commands)) return std::move(*refused);
  ReplayScript replay;
  auto at = [&replay](ReplayEvent::Kind kind, int keyCode, std::string button = {}) {
    replay.events.push_back({replay.endFrame, kind, keyCode, std::move(button)});
  };
  for (const auto& [line, command] : std::get<std::vector<NumberedCommand>>(commands)) {
    if (const auto* frames = std::get_if<script::Frames>(&command)) {
      replay.endFrame = std::min<std::int64_t>(replay.endFrame + frames->count, kLastFrame);
    } else if (const auto* down = std::get_if<script::KeyDown>(&command)) {
      at(ReplayEvent::Kind::KeyDown, down->code);
    } else if (const auto* up = std::get_if<script::KeyUp>(&command)) {
      at(ReplayEvent::Kind::KeyUp, up->code);
    } else if (const auto* key = std::get_if<script::Key>(&command)) {
      at(ReplayEvent::Kind::KeyDown, key->code);
      at(ReplayEvent::Kind::KeyUp, key->code);
    } else if (const auto* click = std::get_if<script::Click>(&command)) {
      at(ReplayEvent::Kind::Click, 0, click->button);
      if (click->button == kFightButton) replay.roundStart = replay.events.size();
    } else if (const auto* acknowledge = std::get_if<script::Acknowledge>(&command)) {
      switch (acknowledge->when) {
        case script::Acknowledge::When::Now: at(ReplayEvent::Kind::Acknowledge, 0); break;
        case script::Acknowledge::When::Later: at(ReplayEvent::Kind::ResultsWaitForRecording, 0); break;
        case script::Acknowledge::When::AtOnce: at(ReplayEvent::Kind::ResultsGoAtOnce, 0); break;
      }
    } else if (!std::holds_alternative<script::Blank>(command)) {
      return script::atLine(line, "the window replays frames, keydown, keyup, key, click and acknowledge, not " +
                                      std::string(script::wordOf(command)));
    }
  }
  return replay;
}

std::variant<ReplayScript, std::string> loadReplay(const std::string& path) {
  auto text = script::readScriptFile(path);
  if (auto* unreadable = std::get_if<script::Unreadable>(&text)) return std::move(unreadable->message);
  return readReplay(std::get<std::string>(text));
}

}  // namespace vantorra::shell
