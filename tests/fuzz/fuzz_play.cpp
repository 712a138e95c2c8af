#include "tests/fuzz/fuzz_play.h"

#include <exception>
#include <string_view>

namespace vantorra::fuzz {
namespace {

constexpr int kPlayerKeys[] = {37, 39, 40, 45, 46, 36, 35, 33, 34, 68, 65, 83, 82, 70, 84, 71, 86, 66};
constexpr std::string_view kSharedPoses[] = {"Spin1",     "Spin2",     "Spin3",     "Spin4",
                                             "SpinKick1", "SpinKick2", "SpinKick3", "SpinKick4"};
// The longest knock-back is a fall's 800 twips, taken only from inside the edge.
constexpr int kLongestKnockBack = 800;
// Walking and dashing stop while the gap is 600 or less, so a step ends above 500.
constexpr int kClosestByWalking = 501;
constexpr stage::VirtualTime kLongestPlay = stage::milliseconds(5 * 60 * 1000);  // two rounds and more

std::uint64_t events = 0;

void clickAButton(stage::Stage& stage, std::uint8_t arg) {
  const bool fighting = stage.fight().visible();
  const char* name = fighting     ? (arg % 2 ? "Player2CPUButton" : "Player1CPUButton")
                     : arg == 255 ? "End"
                                  : (arg % 2 ? "HelpButton" : "HumanHuman");
  stage::Screen& screen = fighting ? stage.fight() : stage.title();
  if (screen.visible()) stage.click(screen.get<stage::CommandButton>(name));
}

std::optional<Breach> play(game::Game& game, std::span<const std::uint8_t> bytes) {
  stage::Stage& stage = game.stage();
  Rules rules(game);
  stage::VirtualTime step = stage::kUnitsPerFrame;
  auto keyCode = [](std::uint8_t op, std::uint8_t arg) {
    return arg < 216 ? kPlayerKeys[arg % std::size(kPlayerKeys)] : (arg * 257 + op) & 0xFFFF;
  };
  // A result's box is closed at once, and the step goes on.
  auto advance = [&stage](stage::VirtualTime length) {
    stage.advance(length);
    if (stage.messageWaiting()) stage.acknowledge();
  };
  auto wait = [&](stage::VirtualTime length) -> std::optional<Breach> {
    for (stage::VirtualTime done = 0; done < length && !stage.ended(); done += step) {
      if (auto broken = rules.check([&] { advance(step); })) return broken;
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < bytes.size() && !stage.ended() && stage.clock().now() < kLongestPlay; i += 2) {
    const std::uint8_t op = bytes[i];
    const std::uint8_t arg = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    ++events;
    std::optional<Breach> broken;
    std::function<void()> event = [] {};
    switch (op % 8) {
      case 0:
      case 1: event = [&] { stage.keyDown(keyCode(op, arg)); }; break;
      case 2: event = [&] { stage.keyUp(keyCode(op, arg)); }; break;
      case 3: event = [&] { clickAButton(stage, arg); }; break;
      case 4:
      case 5: broken = wait(stage::milliseconds(arg * 4)); break;
      case 6: broken = wait(stage::milliseconds(arg * 60)); break;  // up to 15 s: two outlast the 30 s rule
      case 7:
        // Mostly the window's frame; now and then the fast timers' own 1 ms, or a few ms.
        step = arg % 8 == 0   ? stage::kUnitsPerMs
               : arg % 8 == 1 ? stage::milliseconds(arg % 16 + 1)
                              : stage::kUnitsPerFrame;
        break;
    }
    if (!broken) {
      broken = rules.check([&] {
        event();
        advance(0);
      });
    }
    if (broken) return Breach{broken->rule, "event " + std::to_string(i / 2 + 1) + ": " + broken->what};
  }
  return std::nullopt;
}

}  // namespace

Rules::Rules(game::Game& game) : game_(game), watch_(game.fight()) {
  for (const fight::Side* side : game.fight().sides()) {
    std::set<const stage::Picture*>& own = poses_[side->number - 1];
    for (const stage::Object* object : game.stage().fight().drawOrder()) {
      if (object->kind() == stage::Kind::Shape && side->number == 1) bars_.push_back(object);
      if (object->kind() != stage::Kind::Image) continue;
      const std::string& name = object->name();
      bool shared = false;
      for (std::string_view pose : kSharedPoses) shared = shared || name == pose;
      if (shared || name.starts_with(side->prefix)) own.insert(static_cast<const stage::Image*>(object)->picture());
    }
  }
}

std::optional<Breach> Rules::check(const std::function<void()>& step) {
  gapBefore_ = gap();
  grabBefore_ = grabRunning();
  try {
    step();
  } catch (const std::exception& error) {
    return Breach{Rule::NothingThrows, std::string("exception: ") + error.what()};
  } catch (...) {
    return Breach{Rule::NothingThrows, "exception of an unknown kind"};
  }
  return afterStep();
}

std::optional<Breach> Rules::afterStep() {
  fight::Fight& fight = game_.fight();
  for (const fight::Side* side : fight.sides()) {
    if (!poses_[side->number - 1].contains(side->fighter.picture())) {
      const stage::Picture* picture = side->fighter.picture();
      return Breach{Rule::OwnPoses, "Player " + std::to_string(side->number) + " shows " +
                                        (picture ? picture->imageName : "nothing") + ", a pose of the other side"};
    }
  }
  if (fight.left.left() < fight.left.backEdge - kLongestKnockBack + 1) {
    return Breach{Rule::WithinEdges,
                  "Player 1 at " + std::to_string(fight.left.left()) + ", beyond its edge by more than a knock-back"};
  }
  if (fight.right.left() > fight.right.backEdge + kLongestKnockBack - 1) {
    return Breach{Rule::WithinEdges,
                  "Player 2 at " + std::to_string(fight.right.left()) + ", beyond its edge by more than a knock-back"};
  }
  // Only a grab closes in without testing the gap.
  if (gap() < gapBefore_ && gap() < kClosestByWalking && !grabBefore_ && !grabRunning()) {
    return Breach{Rule::OnlyAGrabCloses,
                  "the gap fell from " + std::to_string(gapBefore_) + " to " + std::to_string(gap()) + " with no grab"};
  }
  if (game_.stage().fight().visible()) {
    for (const stage::Object* bar : bars_) {
      if (bar->width() < 0) {
        return Breach{Rule::NoNegativeBar, bar->name() + " is " + std::to_string(bar->width()) + " wide"};
      }
    }
  }
  for (const sim::PoseWatch::Finding& finding : watch_.look(game_.stage().clock().now())) {
    const fight::Side& side = finding.player == 1 ? fight.left : fight.right;
    // The duck pose is a rest: a low move ends in it, and the duck key stands the fighter up.
    if (finding.stuck && finding.pose != side.duck.name()) {
      return Breach{Rule::NobodyStuck, "Player " + std::to_string(finding.player) + " stuck showing " + finding.pose +
                                           " for 30 s with no timer of its side running"};
    }
  }
  return std::nullopt;
}

int Rules::gap() const { return game_.fight().right.left() - game_.fight().left.left(); }

bool Rules::grabRunning() const {
  return game_.fight().left.timer(catalogue::Move::Grab).enabled() ||
         game_.fight().right.timer(catalogue::Move::Grab).enabled();
}

std::string playAndCheck(std::span<const std::uint8_t> bytes) {
  try {
    // One game serves every play: it is put back to its launch before each,
    // which costs microseconds where building a game costs milliseconds.
    static QuietPlatform platform;
    static game::Game game(platform);
    static const stage::Snapshot launched = [] {
      game.launch();
      return game.stage().save();
    }();
    game.stage().restore(launched);
    const std::optional<Breach> broken = play(game, bytes);
    return broken ? broken->what : "";
  } catch (const std::exception& error) {
    return std::string("exception: ") + error.what();
  } catch (...) {
    return "exception of an unknown kind";
  }
}

std::uint64_t eventsPlayed() { return events; }

}  // namespace vantorra::fuzz
