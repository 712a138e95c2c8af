/*
 * Turns a replay script's text into a ReplayScript of timed key and click events, or into a "line
 * N: ..." message. loadReplay reads the file and first lets sim::Runner run the whole text, with
 * its output thrown away. When the run returns 2, the runner's error text is returned. Otherwise
 * readReplay parses the same text itself, where each frames line moves the frame at which later
 * events are placed.
 */
#include "shell/replay_script.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sim/readable.h"
#include "sim/runner.h"

namespace vantorra::shell {
namespace {

constexpr long long kMostFrames = 60'000'000;  // as many as the runner takes

}  // namespace

std::variant<ReplayScript, std::string> readReplay(std::string_view text) {
  ReplayScript script;
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  // lineNumber is captured by reference, so the message names the line being parsed when fail is
  // called.
  auto fail = [&lineNumber](const std::string& message) {
    return "line " + std::to_string(lineNumber) + ": " + message;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Everything from the first '#' on is dropped, so a blank or comment-only line yields no words
    // and is skipped.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string& command = w[0];
    const bool isFrames = command == "frames";
    const bool isKey = command == "keydown" || command == "keyup" || command == "key";
    if (!isFrames && !isKey && command != "click") {
      return fail("the window replays frames, keydown, keyup, key and click, not " + command);
    }
    // Every accepted command takes exactly one word: both "frames" and "frames 1 2" are refused.
    if (w.size() != 2) return fail(command + " takes 1 argument(s)");
    if (command == "click") {
      script.events.push_back({script.endFrame, ReplayEvent::Kind::Click, 0, w[1]});
      // roundStart is the index just past this FIGHT click, and each later FIGHT click overwrites
      // it. Playing events [0, roundStart) therefore plays up to and including the last FIGHT
      // click.
      if (w[1] == kFightButton) script.roundStart = script.events.size();
      continue;
    }
    // Key codes must lie in 0 to 65535 and frame counts in 0 to kMostFrames.
    const auto value = sim::parseWhole(w[1], 0, isFrames ? kMostFrames : 65535);
    if (!value) return fail("not a number for " + command + ": " + w[1]);
    if (isFrames) {
      // Frames add up: "frames 10" then "frames 5" gives endFrame 15, and a key after them is
      // stamped frame 15.
      script.endFrame += *value;
      continue;
    }
    const int code = static_cast<int>(*value);
    // "key" pushes a KeyDown and then a KeyUp at the same frame, "keydown" pushes only the first
    // and "keyup" only the second.
    if (command != "keyup") script.events.push_back({script.endFrame, ReplayEvent::Kind::KeyDown, code, {}});
    if (command != "keydown") script.events.push_back({script.endFrame, ReplayEvent::Kind::KeyUp, code, {}});
  }
  return script;
}

std::variant<ReplayScript, std::string> loadReplay(const std::string& path) {
  std::ifstream file(path);
  if (!file) return "line 0: cannot read " + path + ": " + std::strerror(errno);
  std::ostringstream text;
  text << file.rdbuf();
  // The runner judges the script as vantorra-sim would; what it prints is not wanted here.
  std::ostringstream out, err;
  sim::Runner runner(out, err);
  std::istringstream played(text.str());
  // Only a result of 2 counts as refusal. Trailing newlines are stripped from the runner's message
  // before it is returned.
  if (runner.run(played) == 2) {
    std::string message = err.str();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return message;
  }
  return readReplay(text.str());
}

}  // namespace vantorra::shell
