#include "sim/match/match_script.h"

#include <algorithm>

#include "script/command.h"
#include "script/echo.h"
#include "script/line_reader.h"

namespace vantorra::sim {

online::Input MatchScript::inputAt(long long frame) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), frame,
                                      [](long long f, const Run& run) { return f < run.firstFrame; });
  if (after == runs_.begin()) return {};
  const Run& run = *std::prev(after);
  return frame == run.firstFrame ? run.input : online::Input{};
}

std::variant<MatchScript, std::string> readMatchScript(std::istream& in) {
  MatchScript script;
  online::Input gathered;
  // Passes time: the gathered input goes with the first of the frames.
  auto pass = [&](long long frames) {
    if (frames <= 0) return;
    script.runs_.push_back({script.frames_, gathered, frames});
    script.frames_ += frames;
    gathered = {};
  };
  script::LineReader reader(in);
  while (const std::optional<script::Line> line = reader.next()) {
    auto parsed = script::parse(line->text);
    if (const auto* malformed = std::get_if<script::Malformed>(&parsed))
      return script::atLine(line->number, malformed->message);
    const script::Command& command = std::get<script::Command>(parsed);
    std::string refusal;
    std::visit(script::Overloaded{
                   [](const script::Blank&) {},
                   [&](const script::KeyDown& c) { gathered.keyDown(c.code); },
                   [&](const script::KeyUp& c) { gathered.keyUp(c.code); },
                   [&](const script::Key& c) {
                     gathered.keyDown(c.code);
                     gathered.keyUp(c.code);
                   },
                   [&](const script::Click& c) {
                     if (const auto button = online::buttonNamed(c.button))
                       gathered.click(*button);
                     else
                       refusal = "no button " + script::echoed(c.button) + " can be clicked in an online match";
                   },
                   [&](const script::Frames& c) { pass(c.count); },
                   // A wait passes the frames it covers, a part of a frame counting as a whole one.
                   [&](const script::Wait& c) { pass((c.ms * 60 + 999) / 1000); },
                   // Every frame of a match is a window frame.
                   [](const script::Step&) {},
                   [&](const auto&) {
                     refusal = std::string(script::wordOf(command)) +
                               " plays no part in an online match: both games are fed nothing but inputs";
                   },
               },
               command);
    if (!refusal.empty()) return script::atLine(line->number, refusal);
  }
  // Keys pressed after the last wait go with one more frame.
  if (!gathered.empty() || gathered.dropped > 0) pass(1);
  return script;
}

}  // namespace vantorra::sim
