/*
 * Plays long matches of random input between a host and a guest session joined by a simulated
 * network with delay, jitter, loss and duplication, and checks that both sides agree. Each frame,
 * a RandomPlayer makes a side's input from what that side's stage shows. A SideRecord then takes
 * the checksum of each newly confirmed frame and the confirmed inputs from that side, and counts
 * rounds started. At the end the two records are compared frame by frame, and the host's counters
 * are printed.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "online/session.h"
#include "tests/online/fake_network.h"

namespace vantorra::online {
namespace {

using testing::Conditions;
using testing::FakeMatch;

// A player at one machine pressing keys at random (either key set), now and
// then a CPU button, FIGHT on the title screen, and OK on a result after a while.
class RandomPlayer {
 public:
  explicit RandomPlayer(unsigned seed) : random_(seed) {}

  // The input depends on the screen. While a result waits, it may only acknowledge. Off the fight
  // screen, rolls 0 to 2 click FIGHT and roll 3 clicks Help. On the fight screen, 40% of frames
  // press nothing, the rest send 1 to 3 key events, and roll 99 adds a CPU button click.
  Input next(Session& session) {
    Input input;
    stage::Stage& stage = session.game().stage();
    if (stage.messageWaiting()) {
      // With a 1 in 40 chance per frame, a result stays on screen for 40 frames on average, so
      // rollbacks happen while it waits.
      input.acknowledged = random_() % 40 == 0;
      return input;
    }
    const int roll = static_cast<int>(random_() % 100);
    if (!stage.fight().visible()) {
      if (roll < 3) input.click(Button::Fight);
      if (roll == 3) input.click(Button::Help);
      return input;
    }
    if (roll < 40) return input;
    const int presses = 1 + static_cast<int>(random_() % 3);
    for (int i = 0; i < presses; ++i) {
      const int code = kKeys[random_() % std::size(kKeys)];
      // Downs and ups come at even odds, so one frame can press and release the same key.
      if (random_() % 2 == 0) {
        input.keyDown(code);
      } else {
        input.keyUp(code);
      }
    }
    if (roll == 99) input.click(random_() % 2 == 0 ? Button::Player1CPU : Button::Player2CPU);
    return input;
  }

 private:
  std::mt19937 random_;
  // Codes from both key sets, as either machine's player may use either set.
  static constexpr int kKeys[] = {37, 39, 40, 45, 46, 36, 35, 33, 34, 68, 65, 83, 82, 70, 84, 71, 86, 66, 38, 87};
};

struct SideRecord {
  std::map<std::int64_t, std::uint64_t> sums;  // the checksum at every confirmed frame
  std::vector<ConfirmedFrame> inputs;
  std::int64_t checkedUpTo = 0;
  int roundsStarted = 0;
  bool titleShown = false;

  void note(Session& session) {
    // checkedUpTo is one past the last frame recorded, so each confirmed frame's checksum is read
    // exactly once. A missing checksum fails and returns from note.
    for (; checkedUpTo <= session.confirmedFrame(); ++checkedUpTo) {
      const auto sum = session.checksumAt(checkedUpTo);
      ASSERT_TRUE(sum.has_value()) << checkedUpTo;
      sums[checkedUpTo] = *sum;
    }
    for (ConfirmedFrame& frame : session.takeConfirmed()) inputs.push_back(std::move(frame));
    // A round counts when the title was shown on the previous frame and the fight screen is now
    // visible. Because titleShown starts false, a fight already visible on the first frame is not
    // counted.
    const bool title = !session.game().stage().fight().visible();
    if (titleShown && !title) ++roundsStarted;
    titleShown = title;
  }
};

// Matches of random play over networks of every kind: at every frame both
// sides have confirmed, both games are the same, and so are the inputs.
TEST(LongMatch, BothSidesAgreeAtEveryConfirmedFrame) {
  struct Case {
    const char* network;
    Conditions conditions;
    int seconds;
    int inputDelay;
  };
  const Case cases[] = {
      {"50 ms +- 10 ms, 2% loss", {.delayMs = 50, .jitterMs = 10, .loss = 0.02}, 300, 2},
      {"150 ms, 5% loss", {.delayMs = 150, .jitterMs = 5, .loss = 0.05}, 300, 2},
      {"reordering and duplication", {.delayMs = 40, .jitterMs = 35, .loss = 0.01, .duplication = 0.2}, 300, 1},
      {"no input delay, 30 ms", {.delayMs = 30, .jitterMs = 3}, 300, 0},
      {"the longest input delay", {.delayMs = 60, .jitterMs = 10, .loss = 0.02}, 300, 4},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    FakeMatch match(c.conditions, c.inputDelay, seed);
    // Each case gets its own seeds, and the two players differ within a case: case 1 uses network
    // seed 1 and player seeds 2 and 3.
    RandomPlayer hostPlayer(seed * 2), guestPlayer(seed * 2 + 1);
    ++seed;
    ASSERT_TRUE(match.connect());
    std::array<SideRecord, 2> records;
    for (int frame = 0; frame < c.seconds * 60; ++frame) {
      match.frame(hostPlayer.next(match.host()), guestPlayer.next(match.guest()));
      ASSERT_EQ(match.host().state(), State::Running)
          << "frame " << frame << ": " << describe(match.host().endReason());
      ASSERT_EQ(match.guest().state(), State::Running)
          << "frame " << frame << ": " << describe(match.guest().endReason());
      for (int side : {0, 1}) records[side].note(match.side(side));
    }
    // Only frames both sides checked are compared. For 300 s that is 18000 frames, of which more
    // than 16200 must be confirmed.
    const std::int64_t confirmed = std::min(records[0].checkedUpTo, records[1].checkedUpTo);
    EXPECT_GT(confirmed, c.seconds * 60 * 9 / 10);
    for (std::int64_t f = 0; f < confirmed; ++f) {
      ASSERT_EQ(records[0].sums.at(f), records[1].sums.at(f)) << "frame " << f;
    }
    const std::size_t inputs = std::min(records[0].inputs.size(), records[1].inputs.size());
    for (std::size_t i = 0; i < inputs; ++i) {
      const ConfirmedFrame& a = records[0].inputs[i];
      const ConfirmedFrame& b = records[1].inputs[i];
      // Confirmed inputs must arrive in order from frame 0 without gaps, so index i is frame i.
      ASSERT_EQ(a.frame, static_cast<std::int64_t>(i));
      ASSERT_TRUE(a.frame == b.frame && a.player1 == b.player1 && a.player2 == b.player2 &&
                  a.acknowledged == b.acknowledged)
          << "frame " << i;
    }
    // The match went through results and into new rounds, and the network made the game roll back.
    EXPECT_GT(records[0].roundsStarted, 0);
    const Counters& counters = match.host().counters();
    EXPECT_GT(counters.rollbacks, 0);
    // A rollback may never reach back further than the session lets it predict.
    EXPECT_LE(counters.largestRollback, Session::kMostPredictedFrames);
    std::cout << c.network << ": " << c.seconds << " s, rollbacks " << counters.rollbacks << " (average depth "
              << counters.averageRollback() << ", largest " << counters.largestRollback << "), frames waited "
              << counters.framesWaited << ", bytes sent a second " << counters.bytesSent / c.seconds
              << ", packets lost " << counters.packetsLost << ", rounds " << records[0].roundsStarted << '\n';
  }
}

}  // namespace
}  // namespace vantorra::online
