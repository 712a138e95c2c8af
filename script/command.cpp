/*
 * Turns a script line into a Command and a Command back into a line. parse() splits the text into
 * words, commandOf() picks the command by its first word, and Arguments checks the count and range
 * of each argument. Any check throws Malformed, and parse() catches it and returns it as a value.
 * written() starts with the command's word from kWords and appends its arguments so that parse()
 * reads the same command back.
 */
#include "script/command.h"

#include <array>
#include <charconv>
#include <sstream>

#include "script/echo.h"
#include "script/numbers.h"

namespace vantorra::script {
namespace {

// The words of every command, in the order of the Command alternatives.
constexpr std::array<std::string_view, std::variant_size_v<Command>> kWords{
    "",    "wait", "frames", "step",  "keydown", "keyup",   "key",  "click",      "rnd",
    "set", "pose", "expect", "print", "save",    "restore", "dump", "acknowledge"};

// Shared by commandOf and written, so parsing and writing spell the argument alike.
constexpr std::string_view kAcknowledgeLater = "later";
constexpr std::string_view kAcknowledgeAtOnce = "at-once";

// Splits on any whitespace, so "  wait   5 " gives "wait" and "5".
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// The text after the first n words, without the blanks around it.
std::string restAfter(const std::string& text, int n) {
  // For restAfter("expect score 3 4", 2), pos ends at the blank after "score", first points at
  // "3", and the result is "3 4".
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = text.find_first_not_of(" \t", pos);
    pos = text.find_first_of(" \t", pos);
    // When the text has fewer than n words, the result is empty.
    if (pos == std::string::npos) return "";
  }
  const auto first = text.find_first_not_of(" \t", pos);
  if (first == std::string::npos) return "";
  // A trailing carriage return is trimmed along with the blanks.
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A line's words and how they read as the arguments of its command. Each
// check throws the message of the first thing wrong.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : w_(std::move(words)) {}

  // w_ is never empty here, because commandOf returns Blank before it builds Arguments.
  const std::string& command() const { return w_[0]; }
  std::size_t count() const { return w_.size() - 1; }
  const std::string& operator[](std::size_t i) const { return w_[i + 1]; }
  std::vector<std::string> all() const { return {w_.begin() + 1, w_.end()}; }

  void need(std::size_t count) const {
    // The count must match exactly: "wait 5 6" fails with "wait takes 1 argument(s)".
    if (w_.size() != count + 1) fail(echoed(command()) + " takes " + std::to_string(count) + " argument(s)");
  }
  long long number(std::size_t i, long long min, long long max) const {
    const auto value = parseWhole((*this)[i], min, max);
    // An empty result from parseWhole becomes a message that names the accepted range.
    if (!value) {
      fail("not a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ": " + echoed((*this)[i]));
    }
    return *value;
  }
  int keyCode() const {
    need(1);
    return static_cast<int>(number(0, 0, kLargestKeyCode));
  }
  [[noreturn]] static void fail(std::string message) { throw Malformed{std::move(message)}; }

 private:
  std::vector<std::string> w_;
};

// A number in [0, 1) for the random source.
double fraction(const std::string& text) {
  double value = -1;
  std::istringstream in(text);
  // The whole word must be read, and the range is tested as a negated pair: "0.5x" fails on eof,
  // and "1" fails because the range excludes 1.
  if (!(in >> value) || !in.eof() || !(value >= 0.0 && value < 1.0)) {
    Arguments::fail("not a number in [0, 1): " + echoed(text));
  }
  return value;
}

Command commandOf(const std::string& text) {
  std::vector<std::string> w = words(text);
  // A line of only blanks is Blank.
  if (w.empty()) return Blank{};
  const Arguments a(std::move(w));
  const std::string& command = a.command();
  if (command == "wait") {
    a.need(1);
    return Wait{a.number(0, 0, kLongestWaitMs)};
  }
  if (command == "frames") {
    a.need(1);
    return Frames{a.number(0, 0, kMostFrames)};
  }
  if (command == "step") {
    a.need(1);
    // "frame" gives a Step without ms, one window frame; otherwise the step is 1 to
    // kLongestStepMs, so a zero step cannot be written.
    if (a[0] == "frame") return Step{};
    return Step{a.number(0, 1, kLongestStepMs)};
  }
  if (command == "keydown") return KeyDown{a.keyCode()};
  if (command == "keyup") return KeyUp{a.keyCode()};
  if (command == "key") return Key{a.keyCode()};
  if (command == "click") {
    a.need(1);
    return Click{a[0]};
  }
  if (command == "rnd") {
    // Each word must be a fraction; the first bad word throws.
    if (a.count() < 1) Arguments::fail("rnd takes one or more numbers in [0, 1)");
    Rnd rnd;
    for (const std::string& word : a.all()) rnd.values.push_back(fraction(word));
    return rnd;
  }
  if (command == "set") {
    a.need(2);
    return Set{a[0], a[1]};
  }
  if (command == "pose") {
    a.need(2);
    return Pose{a[0], a[1]};
  }
  if (command == "expect") {
    // Only the name is required. The value comes from the raw text, so "expect title Two  Words"
    // keeps both blanks, and a bare name gives an empty value.
    if (a.count() < 1) Arguments::fail("expect takes a name and a value");
    return Expect{a[0], restAfter(text, 2)};
  }
  if (command == "print") {
    if (a.count() < 1) Arguments::fail("print takes one or more names");
    return Print{a.all()};
  }
  if (command == "save") {
    a.need(1);
    return Save{a[0]};
  }
  if (command == "restore") {
    a.need(1);
    return Restore{a[0]};
  }
  if (command == "dump") {
    a.need(0);
    return Dump{};
  }
  if (command == "acknowledge") {
    // A bare acknowledge means When::Now.
    if (a.count() == 0) return Acknowledge{};
    a.need(1);
    if (a[0] == kAcknowledgeLater) return Acknowledge{Acknowledge::When::Later};
    if (a[0] == kAcknowledgeAtOnce) return Acknowledge{Acknowledge::When::AtOnce};
    Arguments::fail("acknowledge takes nothing, later or at-once: " + echoed(a[0]));
  }
  // Reached by any first word that no branch above matched.
  Arguments::fail("unknown command: " + echoed(command));
}

// The shortest text that reads back as the same number.
std::string shortest(double value) {
  std::array<char, 32> text{};
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
  // to_chars gives the shortest text that reads back as the same double, so a written rnd parses
  // to equal values; "0" is returned if it fails.
  return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

}  // namespace

// Only Malformed is turned into a value; a line gives either a Command or the message of its first
// error.
std::variant<Command, Malformed> parse(const std::string& text) {
  try {
    return commandOf(text);
  } catch (Malformed& malformed) {
    return std::move(malformed);
  }
}

// The variant's index picks the word, so kWords must follow the order of Command's alternatives.
std::string_view wordOf(const Command& command) { return kWords[command.index()]; }

std::string written(const Command& command) {
  std::string line(wordOf(command));
  auto add = [&line](std::string_view word) {
    line += ' ';
    line += word;
  };
  std::visit(Overloaded{
                 [](const Blank&) {},
                 [&](const Wait& c) { add(std::to_string(c.ms)); },
                 [&](const Frames& c) { add(std::to_string(c.count)); },
                 [&](const Step& c) { add(c.ms ? std::to_string(*c.ms) : "frame"); },
                 [&](const KeyDown& c) { add(std::to_string(c.code)); },
                 [&](const KeyUp& c) { add(std::to_string(c.code)); },
                 [&](const Key& c) { add(std::to_string(c.code)); },
                 [&](const Click& c) { add(c.button); },
                 [&](const Rnd& c) {
                   for (double value : c.values) add(shortest(value));
                 },
                 [&](const Set& c) {
                   add(c.name);
                   add(c.value);
                 },
                 [&](const Pose& c) {
                   add(c.image);
                   add(c.source);
                 },
                 [&](const Expect& c) {
                   add(c.name);
                   // An empty value adds no word, so the line reads back as an expect with an
                   // empty value.
                   if (!c.value.empty()) add(c.value);
                 },
                 [&](const Print& c) {
                   for (const std::string& name : c.names) add(name);
                 },
                 [&](const Save& c) { add(c.name); },
                 [&](const Restore& c) { add(c.name); },
                 [](const Dump&) {},
                 [&](const Acknowledge& c) {
                   // Now writes no argument, which matches the bare acknowledge that parses to
                   // Now.
                   if (c.when == Acknowledge::When::Later) add(kAcknowledgeLater);
                   if (c.when == Acknowledge::When::AtOnce) add(kAcknowledgeAtOnce);
                 },
             },
             command);
  return line;
}

std::string comment(std::string_view text) { return "# " + std::string(text); }

std::string atLine(int number, std::string_view message) {
  return "line " + std::to_string(number) + ": " + std::string(message);
}

}  // namespace vantorra::script
