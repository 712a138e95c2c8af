/*
 * Turns a script's lines into a tape of timed input entries for one door. Each line is parsed, its
 * click button is checked, and a visitor then takes it: it either moves the end frame on or
 * appends an entry stamped with that frame. The Match door stops at the first line it cannot play.
 * The Window door reads on and reports its first unplayable line only at the end, so a malformed
 * line or unknown button further down is reported instead.
 */
#include "tape/reader.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/readable.h"
#include "script/command.h"
#include "script/line_reader.h"
#include "script/script_file.h"
#include "stage/stage.h"

namespace vantorra::tape {
namespace {

// A frame so far on that its clock time still fits the clock; no recording reaches it.
constexpr std::int64_t kLastFrame = std::numeric_limits<stage::VirtualTime>::max() / stage::kUnitsPerFrame;

// Reads line after line into the tape; the first refusal stops it.
class Reading {
 public:
  // check_ keeps a reference, so the ClickCheck must outlive the reading; readTape holds it for
  // the whole call.
  Reading(Door door, const ClickCheck& check) : door_(door), check_(check) {}

  // The refusal of the line, or nothing.
  std::optional<std::string> line(const script::Line& line) {
    auto parsed = script::parse(line.text);
    if (const auto* malformed = std::get_if<script::Malformed>(&parsed))
      return script::atLine(line.number, malformed->message);
    script::Command& command = std::get<script::Command>(parsed);
    // Buttons are checked before take, so an unknown button stops either door at once, and the
    // entry gets the button's own name.
    if (auto* click = std::get_if<script::Click>(&command)) {
      if (auto refusal = clickRefusal(*click)) return script::atLine(line.number, *refusal);
    }
    if (auto refusal = take(command)) {
      // The window names the first line it cannot show once the runner would play every line.
      if (door_ == Door::Match) return script::atLine(line.number, *refusal);
      if (!firstUnshown_) firstUnshown_ = script::atLine(line.number, *refusal);
    }
    return std::nullopt;
  }

  std::variant<Tape, std::string> end() {
    if (firstUnshown_) return std::move(*firstUnshown_);
    return std::move(tape_);
  }

 private:
  std::optional<std::string> clickRefusal(script::Click& click) {
    if (check_) return check_(click.button);
    // Without a check, buttons are looked up on a stage built only to answer which ones exist, and
    // a screen-qualified name becomes the bare name the entry keeps.
    const auto* button = game::objectNamed<stage::CommandButton>(screens_, click.button);
    if (button == nullptr) return game::noSuchObject("button", click.button);
    click.button = button->name();
    return std::nullopt;
  }

  void at(Entry::Kind kind, int keyCode = 0, std::string button = {}) {
    // Each entry is stamped with the frame the tape has reached, so entries on one frame keep
    // their line order.
    tape_.entries.push_back({tape_.endFrame, kind, keyCode, std::move(button)});
  }

  void pass(long long frames) {
    // Frames add up but stop at kLastFrame, so a huge count cannot overflow the clock; zero or
    // negative counts change nothing.
    if (frames > 0) tape_.endFrame = std::min<std::int64_t>(tape_.endFrame + frames, kLastFrame);
  }

  // Takes the command onto the tape, or says why the door does not play it.
  std::optional<std::string> take(const script::Command& command) {
    std::optional<std::string> refusal;
    std::visit(script::Overloaded{
                   [](const script::Blank&) {},
                   [&](const script::Frames& c) { pass(c.count); },
                   [&](const script::KeyDown& c) { at(Entry::Kind::KeyDown, c.code); },
                   [&](const script::KeyUp& c) { at(Entry::Kind::KeyUp, c.code); },
                   [&](const script::Key& c) {
                     // A key line is a press and a release on the same frame.
                     at(Entry::Kind::KeyDown, c.code);
                     at(Entry::Kind::KeyUp, c.code);
                   },
                   [&](const script::Click& c) {
                     at(Entry::Kind::Click, 0, c.button);
                     // After a click on kFightButton, roundStart points just past it: with two
                     // entries before the click, it becomes 3.
                     if (c.button == kFightButton) tape_.roundStart = tape_.entries.size();
                   },
                   [&](const script::Wait& c) {
                     // A wait rounds up to whole frames at 60 per second: 10 ms gives
                     // (600+999)/1000 = 1 frame, and 1000 ms gives 60.
                     if (door_ == Door::Match) return pass((c.ms * 60 + 999) / 1000);
                     refusal = unplayed(command);
                   },
                   [&](const script::Step&) {
                     if (door_ != Door::Match) refusal = unplayed(command);
                   },
                   [&](const script::Acknowledge& c) {
                     if (door_ == Door::Match) {
                       refusal = unplayed(command);
                       return;
                     }
                     switch (c.when) {
                       case script::Acknowledge::When::Now: at(Entry::Kind::Acknowledge); break;
                       case script::Acknowledge::When::Later: at(Entry::Kind::ResultsWaitForRecording); break;
                       case script::Acknowledge::When::AtOnce: at(Entry::Kind::ResultsGoAtOnce); break;
                     }
                   },
                   [&](const auto&) { refusal = unplayed(command); },
               },
               command);
    return refusal;
  }

  std::string unplayed(const script::Command& command) const {
    const std::string word(script::wordOf(command));
    if (door_ == Door::Match) return word + " plays no part in an online match: both games are fed nothing but inputs";
    return "the window replays frames, keydown, keyup, key, click and acknowledge, not " + word;
  }

  Door door_;
  const ClickCheck& check_;
  // The screens of a game that never runs: they only answer which buttons there are.
  stage::QuietPlatform platform_;
  stage::Stage screens_{platform_};
  Tape tape_;
  std::optional<std::string> firstUnshown_;
};

}  // namespace

std::variant<Tape, std::string> readTape(std::istream& in, Door door, const ClickCheck& check) {
  Reading reading(door, check);
  script::LineReader reader(in);
  // The first refusal the reading returns ends the whole read; otherwise end chooses between the
  // tape and a refusal held back.
  while (const std::optional<script::Line> line = reader.next()) {
    if (auto refusal = reading.line(*line)) return std::move(*refusal);
  }
  return reading.end();
}

std::variant<Tape, std::string> readTape(std::string_view text, Door door, const ClickCheck& check) {
  std::istringstream in{std::string(text)};
  return readTape(in, door, check);
}

std::variant<Tape, std::string> loadTape(const std::string& path, Door door, const ClickCheck& check) {
  auto text = script::readScriptFile(path);
  // An unreadable file's message is returned as the refusal itself.
  if (auto* unreadable = std::get_if<script::Unreadable>(&text)) return std::move(unreadable->message);
  return readTape(std::get<std::string>(text), door, check);
}

}  // namespace vantorra::tape
