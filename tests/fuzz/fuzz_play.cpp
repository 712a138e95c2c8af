#include "tests/fuzz/fuzz_play.h"

#include <algorithm>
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

// The buttons a play clicks, found once.
struct Buttons {
  explicit Buttons(stage::Stage& stage)
      : cpu{&stage.fight().get<stage::CommandButton>("Player1CPUButton"),
            &stage.fight().get<stage::CommandButton>("Player2CPUButton")},
        help(stage.title().get<stage::CommandButton>("HelpButton")),
        fight(stage.title().get<stage::CommandButton>("HumanHuman")),
        end(stage.title().get<stage::CommandButton>("End")) {}
  stage::CommandButton* cpu[2];
  stage::CommandButton& help;
  stage::CommandButton& fight;
  stage::CommandButton& end;
};

void clickAButton(stage::Stage& stage, const Buttons& buttons, std::uint8_t arg) {
  if (stage.fight().visible()) {
    stage.click(*buttons.cpu[arg % 2]);
  } else if (stage.title().visible()) {
    stage.click(arg == 255 ? buttons.end : arg % 2 ? buttons.help : buttons.fight);
  }
}

int keyCode(std::uint8_t op, std::uint8_t arg) {
  return arg < 216 ? kPlayerKeys[arg % std::size(kPlayerKeys)] : (arg * 257 + op) & 0xFFFF;
}

// A result's box is closed at once, and the step goes on.
void advance(stage::Stage& stage, stage::VirtualTime length) {
  stage.advance(length);
  if (stage.messageWaiting()) stage.acknowledge();
}

std::optional<Breach> play(stage::Stage& stage, const Buttons& buttons, Rules& rules,
                           std::span<const std::uint8_t> bytes) {
  stage::VirtualTime step = stage::kUnitsPerFrame;
  auto wait = [&](stage::VirtualTime length) -> std::optional<Breach> {
    for (stage::VirtualTime done = 0; done < length && !stage.ended(); done += step) {
      if (!rules.holdAround([&] { advance(stage, step); })) return rules.broken();
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < bytes.size() && !stage.ended() && stage.clock().now() < kLongestPlay; i += 2) {
    const std::uint8_t op = bytes[i];
    const std::uint8_t arg = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    ++events;
    std::optional<Breach> broken;
    switch (op % 8) {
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
        switch (op % 8) {
          case 0:
          case 1: stage.keyDown(keyCode(op, arg)); break;
          case 2: stage.keyUp(keyCode(op, arg)); break;
          case 3: clickAButton(stage, buttons, arg); break;
        }
        advance(stage, 0);
      });
    }
    if (broken) return Breach{broken->rule, "event " + std::to_string(i / 2 + 1) + ": " + broken->what};
  }
  return std::nullopt;
}

}  // namespace

Rules::Rules(game::Game& game)
    : fightScreen_(game.stage().fight()), clock_(game.stage().clock()), watch_(game.fight()) {
  for (const fight::Side* side : game.fight().sides()) {
    Watched& watched = sides_[side->number - 1];
    watched.number = side->number;
    watched.fighter = &side->fighter;
    watched.bounds = &side->fighter.bounds();
    watched.backEdge = side->backEdge;
    watched.grab = &side->timer(catalogue::Move::Grab);
    watched.duckPose = &side->duck.name();
    for (const stage::Object* object : fightScreen_.drawOrder()) {
      if (object->kind() == stage::Kind::Shape && side->number == 1) bars_.push_back({object, &object->bounds()});
      if (object->kind() != stage::Kind::Image) continue;
      const std::string& name = object->name();
      const bool shared = std::ranges::find(kSharedPoses, name) != std::end(kSharedPoses);
      if (!shared && !name.starts_with(side->prefix)) continue;
      const stage::Picture* picture = static_cast<const stage::Image*>(object)->picture();
      if (!picture) {
        watched.ownsNoPicture = true;
        continue;
      }
      if (picture->serial < 0) {
        watched.otherOwnPictures.push_back(picture);
        continue;
      }
      const auto serial = static_cast<std::size_t>(picture->serial);
      if (serial >= watched.ownPictures.size()) watched.ownPictures.resize(serial + 1, nullptr);
      const stage::Picture*& place = watched.ownPictures[serial];
      if (!place) {
        place = picture;
      } else if (place != picture) {
        watched.otherOwnPictures.push_back(picture);
      }
    }
  }
  findings_.reserve(2);
  startAfresh();
}

void Rules::startAfresh() {
  watch_.forget();
  for (Watched& side : sides_) side.lastOwn = nullptr;
  gapBefore_ = gap();
  grabBefore_ = grabRunning();
  sceneHeld_ = false;
}

bool Rules::showsOwnPose(const Watched& side) const {
  const stage::Picture* picture = side.fighter->picture();
  if (!picture) return side.ownsNoPicture;
  const auto serial = static_cast<std::size_t>(picture->serial);
  if (serial < side.ownPictures.size() && side.ownPictures[serial] == picture) return true;
  return std::ranges::find(side.otherOwnPictures, picture) != side.otherOwnPictures.end();
}

bool Rules::holdAfterStep() {
  // Poses, places and bars change the fight screen's revision, but for the
  // pose of a hidden fighter: a step after which the revision is the one
  // last found within the rules, both fighters showing, has them as they were.
  const std::uint64_t revision = fightScreen_.revision();
  const bool grabAfter = grabRunning();
  const bool sceneAsBefore =
      sceneHeld_ && sceneHeldAt_ == revision && sides_[0].fighter->visible() && sides_[1].fighter->visible();
  if (!sceneAsBefore) {
    if (!holdScene(grabAfter)) return false;
    sceneHeld_ = true;
    sceneHeldAt_ = revision;
  }
  grabBefore_ = grabAfter;
  // Nor can a fighter whose pose stands still be found stuck before its time
  // (the stand poses themselves never change in play).
  const stage::VirtualTime now = clock_.now();
  if (sceneAsBefore && now <= quietUntil_) return true;
  watch_.look(now, findings_);
  quietUntil_ = watch_.quietUntil();
  for (const sim::PoseWatch::Finding& finding : findings_) {
    // The duck pose is a rest: a low move ends in it, and the duck key stands the fighter up.
    if (finding.stuck && finding.pose != *sides_[finding.player - 1].duckPose) return stuck(finding);
  }
  return true;
}

bool Rules::holdScene(bool grabAfter) {
  for (Watched& side : sides_) {
    const stage::Picture* picture = side.fighter->picture();
    if (picture && picture == side.lastOwn) continue;
    if (!showsOwnPose(side)) return showedAnothersPose(side);
    side.lastOwn = picture;
  }
  const int player1 = sides_[0].bounds->left;
  const int player2 = sides_[1].bounds->left;
  if (player1 < sides_[0].backEdge - kLongestKnockBack + 1) return wentBeyondItsEdge(1, player1);
  if (player2 > sides_[1].backEdge + kLongestKnockBack - 1) return wentBeyondItsEdge(2, player2);
  // Only a grab closes in without testing the gap.
  const int gapAfter = player2 - player1;
  if (gapAfter < gapBefore_ && gapAfter < kClosestByWalking && !grabBefore_ && !grabAfter) {
    return closedInWithoutAGrab(gapAfter);
  }
  gapBefore_ = gapAfter;
  if (fightScreen_.visible()) {
    for (const Bar& bar : bars_) {
      if (bar.bounds->width < 0) return barNarrowerThanNothing(*bar.object);
    }
  }
  return true;
}

bool Rules::threw(const char* what) {
  broken_ = {Rule::NothingThrows, what ? std::string("exception: ") + what : "exception of an unknown kind"};
  return false;
}

bool Rules::showedAnothersPose(const Watched& side) {
  const stage::Picture* picture = side.fighter->picture();
  broken_ = {Rule::OwnPoses, "Player " + std::to_string(side.number) + " shows " +
                                 (picture ? picture->imageName : "nothing") + ", a pose of the other side"};
  return false;
}

bool Rules::wentBeyondItsEdge(int player, int left) {
  broken_ = {Rule::WithinEdges, "Player " + std::to_string(player) + " at " + std::to_string(left) +
                                    ", beyond its edge by more than a knock-back"};
  return false;
}

bool Rules::closedInWithoutAGrab(int gapAfter) {
  broken_ = {Rule::OnlyAGrabCloses,
             "the gap fell from " + std::to_string(gapBefore_) + " to " + std::to_string(gapAfter) + " with no grab"};
  return false;
}

bool Rules::barNarrowerThanNothing(const stage::Object& bar) {
  broken_ = {Rule::NoNegativeBar, bar.name() + " is " + std::to_string(bar.width()) + " wide"};
  return false;
}

bool Rules::stuck(const sim::PoseWatch::Finding& finding) {
  broken_ = {Rule::NobodyStuck, "Player " + std::to_string(finding.player) + " stuck showing " + finding.pose +
                                    " for 30 s with no timer of its side running"};
  return false;
}

std::string playAndCheck(std::span<const std::uint8_t> bytes) {
  try {
    // One game serves every play: it is put back to its launch before each,
    // which costs microseconds where building a game costs milliseconds. Its
    // objects stay where they are, so the rules find them once.
    static QuietPlatform platform;
    static game::Game game(platform);
    static const stage::Snapshot launched = [] {
      game.launch();
      return game.stage().save();
    }();
    static Rules rules(game);
    static const Buttons buttons(game.stage());
    game.stage().restore(launched);
    rules.startAfresh();
    const std::optional<Breach> broken = play(game.stage(), buttons, rules, bytes);
    return broken ? broken->what : "";
  } catch (const std::exception& error) {
    return std::string("exception: ") + error.what();
  } catch (...) {
    return "exception of an unknown kind";
  }
}

std::uint64_t eventsPlayed() { return events; }

}  // namespace vantorra::fuzz
