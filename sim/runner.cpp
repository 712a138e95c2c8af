#include "sim/runner.h"

#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "sim/echo.h"

namespace vantorra::sim {
namespace {

constexpr long long kLongestWaitMs = 1'000'000'000;  // about 11 days of virtual time
constexpr long long kLongestStepMs = 1'000'000;
constexpr long long kMostFrames = kLongestWaitMs * 60 / 1000;  // as long as the longest wait
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream in(line);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// The text after the first n words, without the blanks around it.
std::string restAfter(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  const auto first = line.find_first_not_of(" \t", pos);
  if (first == std::string::npos) return "";
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

class Runner::SimPlatform : public stage::Platform {
 public:
  explicit SimPlatform(Runner& runner) : runner_(runner) {}

  void showMessage(const std::string& text) override {
    runner_.out_ << "msgbox: " << text << '\n';
    runner_.log_.messages.push_back(text);
    runner_.atMessageBox_.clear();
    for (const std::string& name : runner_.readable_.names()) {
      runner_.atMessageBox_[name] = runner_.readable_.read(name).value_or("");
    }
  }
  std::optional<double> scriptedRandom() override {
    if (overrides.empty()) return std::nullopt;
    const double value = overrides.front();
    overrides.pop_front();
    return value;
  }
  void endProgram() override {
    runner_.out_ << "end\n";
    runner_.log_.ended = true;
  }

  std::deque<double> overrides;

 private:
  Runner& runner_;
};

Runner::Runner(std::ostream& out, std::ostream& err)
    : out_(out),
      err_(err),
      platform_(std::make_unique<SimPlatform>(*this)),
      game_(std::make_unique<game::Game>(*platform_)),
      readable_(*game_, log_) {
  game_->launch();
}

Runner::~Runner() = default;

int Runner::run(std::istream& script) {
  // Each script is judged and numbered on its own; the game goes on from where the last one left it.
  lineNumber_ = 0;
  failed_ = false;
  std::string line;
  while (std::getline(script, line)) {
    ++lineNumber_;
    // A script saved by a Windows editor: a byte-order mark before the first
    // line and a carriage return ending each.
    if (lineNumber_ == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    if (line.ends_with('\r')) line.pop_back();
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    try {
      execute(line);
    } catch (const ScriptError& error) {
      err_ << "line " << lineNumber_ << ": " << error.message << '\n';
      return 2;
    }
  }
  return failed_ ? 1 : 0;
}

std::string Runner::readOrFail(const std::string& name) const {
  if (name.starts_with("AtMessageBox.")) {
    const std::string inner = name.substr(13);
    if (!readable_.read(inner)) throw ScriptError{"unknown name: " + echoed(name)};
    // The copy is kept under the plain names: FightScreen.Player1.Left is Player1.Left.
    auto it = atMessageBox_.find(inner);
    for (const char* prefix : {"FightScreen.", "Title."}) {
      if (it == atMessageBox_.end() && inner.starts_with(prefix))
        it = atMessageBox_.find(inner.substr(std::strlen(prefix)));
    }
    return it == atMessageBox_.end() ? "" : it->second;
  }
  auto value = readable_.read(name);
  if (!value) throw ScriptError{"unknown name: " + echoed(name)};
  return *value;
}

// Found on the fight screen, then on the title screen; a screen prefix picks one.
template <class T>
T& Runner::object(const std::string& name, const char* kind) const {
  for (stage::Screen* screen : {&game_->stage().fight(), &game_->stage().title()}) {
    const std::string prefix = screen->name() + ".";
    const std::string plain = name.starts_with(prefix) ? name.substr(prefix.size()) : name;
    if (auto* found = dynamic_cast<T*>(screen->find(plain))) return *found;
  }
  throw ScriptError{std::string("no such ") + kind + ": " + echoed(name)};
}

void Runner::advance(long long ms) {
  stage::VirtualTime remaining = stage::milliseconds(ms);
  while (remaining > 0 && !log_.ended) {
    const stage::VirtualTime step = std::min(step_, remaining);
    game_->stage().advance(step);
    remaining -= step;
  }
}

void Runner::execute(const std::string& line) {
  const std::vector<std::string> w = words(line);
  if (w.empty()) return;
  const std::string& command = w[0];
  auto need = [&](std::size_t count) {
    if (w.size() != count + 1) throw ScriptError{echoed(command) + " takes " + std::to_string(count) + " argument(s)"};
  };
  auto number = [&](const std::string& text, long long min, long long max) {
    const auto value = parseWhole(text, min, max);
    if (!value) {
      throw ScriptError{"not a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ": " +
                        echoed(text)};
    }
    return *value;
  };
  auto keyCode = [&] {
    need(1);
    return static_cast<int>(number(w[1], 0, 65535));
  };
  stage::Stage& stage = game_->stage();

  if (command == "wait") {
    need(1);
    advance(number(w[1], 0, kLongestWaitMs));
  } else if (command == "frames") {
    // Whole window frames, whatever the step: a recording from the window replays exactly.
    need(1);
    for (long long n = number(w[1], 0, kMostFrames); n > 0 && !log_.ended; --n) stage.advance(stage::kUnitsPerFrame);
  } else if (command == "step") {
    need(1);
    step_ = w[1] == "frame" ? stage::kUnitsPerFrame : stage::milliseconds(number(w[1], 1, kLongestStepMs));
  } else if (command == "keydown") {
    stage.keyDown(keyCode());
  } else if (command == "keyup") {
    stage.keyUp(keyCode());
  } else if (command == "key") {
    const int code = keyCode();
    stage.keyDown(code);
    stage.keyUp(code);
  } else if (command == "click") {
    need(1);
    auto& target = object<stage::CommandButton>(w[1], "button");
    if (log_.ended) return;  // nothing reaches the game once it has ended
    if (!target.screen().visible()) throw ScriptError{"the screen of " + echoed(w[1]) + " is hidden"};
    stage.click(target);
  } else if (command == "rnd") {
    if (w.size() < 2) throw ScriptError{"rnd takes one or more numbers in [0, 1)"};
    std::deque<double> values;
    for (std::size_t i = 1; i < w.size(); ++i) {
      double value = -1;
      std::istringstream in(w[i]);
      if (!(in >> value) || !in.eof() || !(value >= 0.0 && value < 1.0)) {
        throw ScriptError{"not a number in [0, 1): " + echoed(w[i])};
      }
      values.push_back(value);
    }
    platform_->overrides.insert(platform_->overrides.end(), values.begin(), values.end());
  } else if (command == "set") {
    need(2);
    switch (readable_.write(w[1], w[2])) {
      case Readable::WriteResult::Done: break;
      case Readable::WriteResult::UnknownName: throw ScriptError{"cannot set " + echoed(w[1])};
      case Readable::WriteResult::BadValue: throw ScriptError{"bad value for " + echoed(w[1]) + ": " + echoed(w[2])};
    }
  } else if (command == "pose") {
    need(2);
    auto& image = object<stage::Image>(w[1], "image");
    image.showPictureOf(object<stage::Image>(w[2], "image"));
  } else if (command == "expect") {
    if (w.size() < 2) throw ScriptError{"expect takes a name and a value"};
    const std::string actual = readOrFail(w[1]);
    const std::string expected = restAfter(line, 2);
    if (actual != expected) {
      err_ << "line " << lineNumber_ << ": " << w[1] << " is " << actual << ", expected " << echoed(expected) << '\n';
      failed_ = true;
    }
  } else if (command == "print") {
    if (w.size() < 2) throw ScriptError{"print takes one or more names"};
    // Every name is read before anything is printed: an unknown one prints nothing.
    std::string text;
    for (std::size_t i = 1; i < w.size(); ++i) text += w[i] + '=' + readOrFail(w[i]) + '\n';
    out_ << text;
  } else if (command == "save") {
    need(1);
    stage.save(snapshots_[w[1]]);
  } else if (command == "restore") {
    need(1);
    const auto saved = snapshots_.find(w[1]);
    if (saved == snapshots_.end()) throw ScriptError{"no snapshot saved as " + echoed(w[1])};
    stage.restore(saved->second);
    // The program runs again if the snapshot was taken before it ended.
    log_.ended = stage.ended();
  } else if (command == "dump") {
    need(0);
    for (const std::string& name : readable_.names()) out_ << name << '=' << readOrFail(name) << '\n';
  } else {
    throw ScriptError{"unknown command: " + echoed(command)};
  }
}

}  // namespace vantorra::sim
