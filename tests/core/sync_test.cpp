#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/core/test_platform.h"

namespace vantorra::testing {
namespace {

// One frame's input: a key going down or up, a click, or a blow that ends the
// round soon (so that rounds end, the title screen comes and FIGHT is clicked).
struct Input {
  enum Kind { None, KeyDown, KeyUp, Click, KnockOut } kind = None;
  int code = 0;
  std::string button;
};

// Random play from a seed: mostly the players' own keys, now and then any
// other key code, the CPU buttons, and FIGHT or the instructions on the title screen.
class RandomPlay {
 public:
  explicit RandomPlay(unsigned seed) : random_(seed) {}

  Input next(bool titleShown) {
    const int roll = static_cast<int>(random_() % 100);
    if (titleShown) {
      if (roll < 4) return {Input::Click, 0, "HumanHuman"};
      if (roll < 6) return {Input::Click, 0, "HelpButton"};
      return {};
    }
    if (roll < 30) return {};
    if (roll < 85) {
      const int code = keyCodes_[random_() % std::size(keyCodes_)];
      return {roll < 60 ? Input::KeyDown : Input::KeyUp, code, ""};
    }
    if (roll < 95) return {roll < 90 ? Input::KeyDown : Input::KeyUp, static_cast<int>(random_() % 65536), ""};
    if (roll < 98) return {Input::Click, 0, roll < 97 ? "Player1CPUButton" : "Player2CPUButton"};
    return random_() % 20 == 0 ? Input{Input::KnockOut, static_cast<int>(random_() % 2), ""} : Input{};
  }

 private:
  std::mt19937 random_;
  static constexpr int keyCodes_[] = {37, 39, 40, 45, 46, 36, 35, 33, 34, 68, 65, 83, 82, 70, 84, 71, 86, 66};
};

struct SyncRig {
  RecordingPlatform platform;
  game::Game game{platform};
  SyncRig() { game.launch(); }

  // A result announced in the frame before is acknowledged first, as a
  // player closes its box: a snapshot may hold a waiting result.
  void apply(const Input& input) {
    stage::Stage& stage = game.stage();
    if (stage.messageWaiting()) stage.acknowledge();
    switch (input.kind) {
      case Input::None: break;
      case Input::KeyDown: stage.keyDown(input.code); break;
      case Input::KeyUp: stage.keyUp(input.code); break;
      case Input::Click: {
        stage::Screen& screen = stage.fight().visible() ? stage.fight() : stage.title();
        if (auto* button = stage::as<stage::CommandButton>(screen.find(input.button))) stage.click(*button);
        break;
      }
      case Input::KnockOut:
        (input.code == 0 ? game.fight().state.Player1healthInt : game.fight().state.Player2healthInt) = 0;
        break;
    }
    stage.advance(stage::kUnitsPerFrame);
  }
};

// In the manner of rollback netcode: at every frame the game is put back a few
// frames and played forward again with the same input; it must arrive at the
// very state it had the first time.
TEST(Sync, EveryFrameRolledBackAndPlayedAgainGivesTheSameState) {
  struct Case {
    unsigned seed;
    int frames;
    int rollback;
  };
  for (const Case& c : {Case{1, 4000, 8}, Case{2, 3000, 1}, Case{3, 3000, 4}, Case{4, 5000, 8}}) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", rollback " + std::to_string(c.rollback));
    SyncRig rig;
    stage::Stage& stage = rig.game.stage();
    RandomPlay play(c.seed);
    std::vector<Input> inputs;
    const int ringSize = c.rollback + 1;
    std::vector<stage::Snapshot> ring(ringSize);
    std::vector<std::uint64_t> sums(ringSize);
    stage::Snapshot again;
    int nextRounds = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
      stage.save(ring[frame % ringSize]);
      sums[frame % ringSize] = stage::checksum(ring[frame % ringSize]);
      if (frame >= c.rollback) {
        stage.restore(ring[(frame - c.rollback) % ringSize]);
        for (int replay = frame - c.rollback; replay < frame; ++replay) rig.apply(inputs[replay]);
        stage.save(again);
        if (stage::checksum(again) != sums[frame % ringSize]) {
          FAIL() << "frame " << frame << ": " << stage.firstDifference(ring[frame % ringSize], again);
        }
      }
      const bool titleShown = !stage.fight().visible();
      inputs.push_back(play.next(titleShown));
      rig.apply(inputs.back());
      if (titleShown && stage.fight().visible()) ++nextRounds;
    }
    // The play went through a round's end and on into the next round.
    EXPECT_GT(nextRounds, 0);
  }
}

}  // namespace
}  // namespace vantorra::testing
