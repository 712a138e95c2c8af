#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantorra::script {

// The most a script may ask for at once.
inline constexpr long long kLongestWaitMs = 1'000'000'000;            // about 11 days of game time
inline constexpr long long kLongestStepMs = 1'000'000;                // the clock's longest single move
inline constexpr long long kMostFrames = kLongestWaitMs * 60 / 1000;  // window frames as long as the longest wait
inline constexpr long long kLargestKeyCode = 65535;                   // a Windows virtual-key code is 16 bits

// The commands of the runner's language, one a line. Names of objects and
// values stay text here: what they name is for whoever plays the script.
struct Blank {  // an empty line or a comment
  bool operator==(const Blank&) const = default;
};
struct Wait {  // the clock moves on, in steps
  long long ms;
  bool operator==(const Wait&) const = default;
};
struct Frames {  // the clock moves on by whole window frames of 1/60 s
  long long count;
  bool operator==(const Frames&) const = default;
};
struct Step {  // how far a wait moves the clock at a time; nothing: one window frame
  std::optional<long long> ms;
  bool operator==(const Step&) const = default;
};
struct KeyDown {
  int code;
  bool operator==(const KeyDown&) const = default;
};
struct KeyUp {
  int code;
  bool operator==(const KeyUp&) const = default;
};
struct Key {  // a press and its release
  int code;
  bool operator==(const Key&) const = default;
};
struct Click {
  std::string button;
  bool operator==(const Click&) const = default;
};
struct Rnd {  // numbers in [0, 1) the random source gives before its own
  std::vector<double> values;
  bool operator==(const Rnd&) const = default;
};
struct Set {
  std::string name;
  std::string value;
  bool operator==(const Set&) const = default;
};
struct Pose {  // an image shows the picture of another
  std::string image;
  std::string source;
  bool operator==(const Pose&) const = default;
};
struct Expect {  // the value is the rest of the line, blanks inside it kept
  std::string name;
  std::string value;
  bool operator==(const Expect&) const = default;
};
struct Print {
  std::vector<std::string> names;
  bool operator==(const Print&) const = default;
};
struct Save {
  std::string name;
  bool operator==(const Save&) const = default;
};
struct Restore {
  std::string name;
  bool operator==(const Restore&) const = default;
};
struct Dump {
  bool operator==(const Dump&) const = default;
};
// A result waits until it is acknowledged. By default whoever plays a script
// acknowledges each result the moment it comes; after `acknowledge later`
// a result waits for the script's own `acknowledge` (frames pass meanwhile,
// the game standing still, as in an online match where the next round starts
// only when both players have closed the box); `acknowledge at-once` goes back.
struct Acknowledge {
  enum class When : std::uint8_t { Now, Later, AtOnce };
  When when = When::Now;
  bool operator==(const Acknowledge&) const = default;
};

using Command = std::variant<Blank, Wait, Frames, Step, KeyDown, KeyUp, Key, Click, Rnd, Set, Pose, Expect, Print, Save,
                             Restore, Dump, Acknowledge>;

// One lambda for each kind of command, as one visitor for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Why a line holds no command, as the message says it (without its line number).
struct Malformed {
  std::string message;
};

// The command in a line's text (as a LineReader gives it, its comment gone).
std::variant<Command, Malformed> parse(const std::string& text);

// The word a command starts with ("" for a blank line).
std::string_view wordOf(const Command& command);

// A command as a line of a script, without the line end: parse gives it back.
// Names and values are written as they are; none holds a blank, a '#' or a
// line end (an expect's value may hold blanks between its words).
std::string written(const Command& command);
// A comment line.
std::string comment(std::string_view text);

// A message about a line of a script: "line N: ...".
std::string atLine(int number, std::string_view message);

}  // namespace vantorra::script
