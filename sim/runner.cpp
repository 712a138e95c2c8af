#include "sim/runner.h"

#include <cstring>
#include <sstream>
#include <variant>

#include "script/echo.h"
#include "script/line_reader.h"
#include "tape/play.h"
#include "training/room_script.h"

namespace vantorra::sim {
namespace {

using script::echoed;

}  // namespace

class Runner::SimPlatform : public stage::Platform {
 public:
  explicit SimPlatform(Runner& runner) : runner_(runner) {}

  // The state at the result is kept as the box opens: the runner closes it at once.
  void announced(const std::string& text) override {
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
  failed_ = false;
  script::LineReader reader(script);
  while (const std::optional<script::Line> line = reader.next()) {
    lineNumber_ = line->number;
    try {
      if (trainingLine(line->text)) continue;
      auto parsed = script::parse(line->text);
      if (const auto* malformed = std::get_if<script::Malformed>(&parsed)) throw ScriptError{malformed->message};
      execute(std::get<script::Command>(parsed));
    } catch (const ScriptError& error) {
      err_ << script::atLine(lineNumber_, error.message) << '\n';
      return 2;
    }
  }
  return failed_ ? 1 : 0;
}

// `training on`, and the training room's own lines once it is on.
bool Runner::trainingLine(const std::string& text) {
  const bool turnsOn = text.find_first_not_of(" \t") != std::string::npos &&
                       text.substr(text.find_first_not_of(" \t")).starts_with("training");
  if (turnsOn) {
    std::istringstream words(text);
    std::string word, what, more;
    words >> word >> what >> more;
    if (word != "training") return false;
    if (what != "on" || !more.empty()) throw ScriptError{"training takes on"};
    if (!training_) training_ = std::make_unique<training::Room>(*game_);
    return true;
  }
  if (!training::isRoomLine(text)) return false;
  if (!training_) throw ScriptError{"training is off: `training on` comes first"};
  if (const auto why = training::runRoomLine(*training_, text)) throw ScriptError{*why};
  return true;
}

void Runner::keyDown(int code) {
  if (training_) {
    training_->keyDown(code);
  } else {
    tape::pressKey(game_->stage(), code);
  }
}

void Runner::keyUp(int code) {
  if (training_) {
    training_->keyUp(code);
  } else {
    tape::releaseKey(game_->stage(), code);
  }
}

std::string Runner::readOrFail(const std::string& name) const {
  if (training_ && name.starts_with("Training.")) {
    if (auto value = training::readRoom(*training_, name)) return *value;
  }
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

template <class T>
T& Runner::object(const std::string& name, const char* kind) const {
  if (T* found = game::objectNamed<T>(game_->stage(), name)) return *found;
  throw ScriptError{game::noSuchObject(kind, name)};
}

void Runner::advance(long long ms) {
  stage::VirtualTime remaining = stage::milliseconds(ms);
  while (remaining > 0 && !log_.ended) {
    const stage::VirtualTime step = std::min(step_, remaining);
    takeStep(step);
    remaining -= step;
  }
}

void Runner::takeStep(stage::VirtualTime step) {
  stage::Stage& stage = game_->stage();
  if (training_) {
    training_->advance(step);
  } else {
    stage.advance(step);
  }
  // The runner's message box is closed the moment it opens, and the step goes on, unless the script
  // acknowledges its results itself: the step then waits, and the frames after it pass with the game held.
  while (!acknowledgeLater_ && stage.messageWaiting()) stage.acknowledge();
}

void Runner::click(const std::string& name) {
  stage::Stage& stage = game_->stage();
  if (log_.ended) {
    // Nothing reaches the game once it has ended, but a click on no button is still an error.
    object<stage::CommandButton>(name, "button");
    return;
  }
  switch (tape::click(stage, name)) {
    case tape::Played::NoSuchButton: throw ScriptError{game::noSuchObject("button", name)};
    case tape::Played::ScreenHidden: throw ScriptError{"the screen of " + echoed(name) + " is hidden"};
    default: break;
  }
}

void Runner::acknowledge(const script::Acknowledge& acknowledge) {
  switch (acknowledge.when) {
    case script::Acknowledge::When::Later: acknowledgeLater_ = true; return;
    case script::Acknowledge::When::AtOnce:
      acknowledgeLater_ = false;
      // A result that waits now goes at once too, as it would have had it come from here on.
      while (game_->stage().messageWaiting()) game_->stage().acknowledge();
      return;
    case script::Acknowledge::When::Now: break;
  }
  if (tape::play(game_->stage(), {0, tape::Entry::Kind::Acknowledge}) == tape::Played::NoResultWaits)
    throw ScriptError{"no result waits to be acknowledged"};
}

void Runner::expect(const script::Expect& expect) {
  const std::string actual = readOrFail(expect.name);
  if (actual != expect.value) {
    err_ << script::atLine(lineNumber_, expect.name + " is " + actual + ", expected " + echoed(expect.value)) << '\n';
    failed_ = true;
  }
}

void Runner::execute(const script::Command& command) {
  stage::Stage& stage = game_->stage();
  std::visit(script::Overloaded{
                 [](const script::Blank&) {},
                 [&](const script::Wait& c) { advance(c.ms); },
                 // Whole window frames, whatever the step: a recording from the window replays exactly.
                 [&](const script::Frames& c) {
                   for (long long n = c.count; n > 0 && !log_.ended; --n) takeStep(stage::kUnitsPerFrame);
                 },
                 [&](const script::Step& c) { step_ = c.ms ? stage::milliseconds(*c.ms) : stage::kUnitsPerFrame; },
                 [&](const script::KeyDown& c) { keyDown(c.code); },
                 [&](const script::KeyUp& c) { keyUp(c.code); },
                 [&](const script::Key& c) {
                   keyDown(c.code);
                   keyUp(c.code);
                 },
                 [&](const script::Click& c) { click(c.button); },
                 [&](const script::Rnd& c) {
                   platform_->overrides.insert(platform_->overrides.end(), c.values.begin(), c.values.end());
                 },
                 [&](const script::Set& c) {
                   switch (readable_.write(c.name, c.value)) {
                     case game::Readable::WriteResult::Done: break;
                     case game::Readable::WriteResult::UnknownName: throw ScriptError{"cannot set " + echoed(c.name)};
                     case game::Readable::WriteResult::BadValue:
                       throw ScriptError{"bad value for " + echoed(c.name) + ": " + echoed(c.value)};
                   }
                 },
                 [&](const script::Pose& c) {
                   auto& image = object<stage::Image>(c.image, "image");
                   image.showPictureOf(object<stage::Image>(c.source, "image"));
                 },
                 [&](const script::Expect& c) { expect(c); },
                 [&](const script::Print& c) {
                   // Every name is read before anything is printed: an unknown one prints nothing.
                   std::string text;
                   for (const std::string& name : c.names) text += name + '=' + readOrFail(name) + '\n';
                   out_ << text;
                 },
                 [&](const script::Save& c) { stage.save(snapshots_[c.name]); },
                 [&](const script::Restore& c) {
                   const auto saved = snapshots_.find(c.name);
                   if (saved == snapshots_.end()) throw ScriptError{"no snapshot saved as " + echoed(c.name)};
                   stage.restore(saved->second);
                   // The program runs again if the snapshot was taken before it ended.
                   log_.ended = stage.ended();
                 },
                 [&](const script::Dump&) { out_ << readable_.dump(); },
                 [&](const script::Acknowledge& c) { acknowledge(c); },
             },
             command);
}

}  // namespace vantorra::sim
