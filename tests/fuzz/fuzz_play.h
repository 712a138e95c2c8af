#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "sim/soak.h"

namespace vantorra::fuzz {

// Plays bytes as input to a fresh game: key-downs and key-ups of any code,
// clicks of the shown screen's buttons, waits and step lengths. After every
// step of the clock it checks what must always hold, and returns the first
// thing that did not (empty when all held).
std::string playAndCheck(std::span<const std::uint8_t> bytes);

// How many events all plays so far have fed to the game.
std::uint64_t eventsPlayed();

// What must always hold, whatever the input.
enum class Rule {
  NothingThrows,
  OwnPoses,         // each fighter shows its own side's poses or the shared spin poses
  WithinEdges,      // no fighter beyond its edge by a fall's knock-back or more
  OnlyAGrabCloses,  // only a grab brings the fighters closer than 501 twips
  NoNegativeBar,    // while the fight screen shows
  NobodyStuck,      // out of the stand pose (the duck aside) for 30 s with no timer of its side running
};

struct Breach {
  Rule rule;
  std::string what;
};

// The game as the fuzzer plays it: its messages and its end go unheard.
using stage::QuietPlatform;

// Checks every rule around one step of a game at a time. Everything the
// rules look at is found when it is made, so that a step's checks read a few
// numbers and allocate nothing.
class Rules {
 public:
  explicit Rules(game::Game& game);

  // For a game put back to its launch: nothing has been seen yet.
  void startAfresh();

  // Runs a step (an event, the clock moving, or both) and returns the first rule it broke.
  template <class Step>
  std::optional<Breach> check(Step&& step) {
    if (holdAround(step)) return std::nullopt;
    return broken_;
  }

  // The same for a step played many times over: true while every rule holds,
  // and then broken() says which did not. Nothing on the way that holds is
  // made on the stack, so that the sanitizers have nothing to guard there.
  template <class Step>
  bool holdAround(Step&& step) {
    try {
      step();
    } catch (const std::exception& error) {
      return threw(error.what());
    } catch (...) {
      return threw(nullptr);
    }
    return holdAfterStep();
  }
  const Breach& broken() const { return broken_; }

 private:
  // What the rules read of one fighter.
  struct Watched {
    int number = 0;
    const stage::Image* fighter = nullptr;
    const stage::Bounds* bounds = nullptr;  // the fighter's place
    int backEdge = 0;
    const stage::Timer* grab = nullptr;
    // The side's own poses and the shared spin poses, each at its picture's
    // serial; any other picture found there is another side's.
    std::vector<const stage::Picture*> ownPictures;
    // Own pictures whose serial another own picture holds (one of another
    // screen's, say): searched only when the picture is not in its place.
    std::vector<const stage::Picture*> otherOwnPictures;
    bool ownsNoPicture = false;  // an own pose image that shows nothing
    const std::string* duckPose = nullptr;
    // The picture last found to be the side's own: a fighter mostly keeps its
    // pose from one step to the next.
    const stage::Picture* lastOwn = nullptr;
  };
  struct Bar {
    const stage::Object* object;
    const stage::Bounds* bounds;
  };

  bool holdAfterStep();
  bool holdScene(bool grabAfter);
  bool showsOwnPose(const Watched& side) const;
  // Each says what broke, keeps it as broken_ and returns false.
  bool threw(const char* what);
  bool showedAnothersPose(const Watched& side);
  bool wentBeyondItsEdge(int player, int left);
  bool closedInWithoutAGrab(int gapAfter);
  bool barNarrowerThanNothing(const stage::Object& bar);
  bool stuck(const sim::PoseWatch::Finding& finding);
  int gap() const { return sides_[1].bounds->left - sides_[0].bounds->left; }
  bool grabRunning() const { return sides_[0].grab->enabled() || sides_[1].grab->enabled(); }

  const stage::Screen& fightScreen_;
  const stage::Clock& clock_;
  sim::PoseWatch watch_;
  std::vector<sim::PoseWatch::Finding> findings_;
  Watched sides_[2];
  std::vector<Bar> bars_;
  // Nothing changes the game between two steps, so what one step ended with
  // is what the next one starts from.
  int gapBefore_ = 0;
  bool grabBefore_ = false;
  // The fight screen's revision when poses, places and bars were last found
  // within the rules.
  std::uint64_t sceneHeldAt_ = 0;
  bool sceneHeld_ = false;
  stage::VirtualTime quietUntil_ = 0;  // what the pose watch said at its last look
  Breach broken_{Rule::NothingThrows, ""};
};

}  // namespace vantorra::fuzz
