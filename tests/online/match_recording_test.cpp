#include "online/match_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/runner_rig.h"
#include "tests/online/fake_network.h"

namespace vantorra::online {
namespace {

using testing::FakeMatch;

constexpr int kRight = 39, kDown = 40, kLeft = 37, kInsert = 45, kDelete = 46, kA = 65;

int count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    if ((at == 0 || text[at - 1] == '\n') && text.compare(at + line.size(), 1, "\n") == 0) ++n;
  }
  return n;
}

// A match with two knock-outs, played by two players who close the result box
// at different times and both click FIGHT, over a network that delays, reorders
// and loses datagrams.
class TwoRounds {
 public:
  TwoRounds() : match_({.delayMs = 40, .jitterMs = 15, .loss = 0.03, .duplication = 0.02}) {}

  // Plays until both have acknowledged two results and a second more; false if they never do.
  bool play() {
    if (!match_.connect()) return false;
    int results = 0, lastResult = 0;
    for (int frame = 0; frame < 12'000 && !(results >= 2 && frame > lastResult + 60); ++frame) {
      match_.frame(hostInput(), guestInput());
      for (int side : {0, 1}) {
        for (const ConfirmedFrame& confirmed : match_.side(side).takeConfirmed()) {
          confirmed_[side].push_back(confirmed);
          if (side == 0 && confirmed.acknowledged) ++results, lastResult = frame;
        }
      }
    }
    return results >= 2;
  }
  FakeMatch& match() { return match_; }
  // The frames both sides confirmed.
  std::int64_t confirmedByBoth() const {
    return static_cast<std::int64_t>(std::min(confirmed_[0].size(), confirmed_[1].size()));
  }
  // A side's recording of the frames both confirmed.
  std::string recording(int side) const {
    MatchRecording recording;
    for (std::int64_t f = 0; f < confirmedByBoth(); ++f) recording.add(confirmed_[side][f]);
    return recording.script();
  }

 private:
  // Player 1 walks up, slashes with the full bar a round starts with, then cuts once a second;
  // it closes the result box at once and clicks FIGHT twice a second on the title screen.
  Input hostInput() {
    Session& host = match_.host();
    const stage::Stage& stage = host.game().stage();
    Input input;
    if (stage.messageWaiting()) {
      input.acknowledged = !host.waitingForPeerAcknowledgement();
      return input;
    }
    if (stage.title().visible()) {
      roundFrame_ = 0;
      if (++titleFrame_ % 30 == 0) input.click(Button::Fight);
      return input;
    }
    const int t = roundFrame_++;
    if (t < 56 && t % 4 == 0) input.keyDown(kRight), input.keyUp(kRight);
    const int slash[] = {kRight, kDown, kLeft, kInsert};
    if (t >= 56 && t < 72 && t % 4 == 0) input.keyDown(slash[(t - 56) / 4]), input.keyUp(slash[(t - 56) / 4]);
    if (t >= 192 && t % 60 == 8) input.keyDown(kDelete), input.keyUp(kDelete);
    return input;
  }
  // Player 2 walks in now and then; it closes the result box a second and a half late, and
  // clicks FIGHT on the title screen too, in the same frames as Player 1 (only the first counts).
  Input guestInput() {
    Session& guest = match_.guest();
    const stage::Stage& stage = guest.game().stage();
    Input input;
    ++guestFrame_;
    if (stage.messageWaiting()) {
      if (++guestWaited_ == 90) input.acknowledged = true;
      return input;
    }
    guestWaited_ = 0;
    if (stage.title().visible()) {
      if (titleFrame_ % 30 == 29) input.click(Button::Fight);
      return input;
    }
    if (guestFrame_ % 60 == 0 || guestFrame_ % 60 == 4) input.keyDown(kA), input.keyUp(kA);
    return input;
  }

  FakeMatch match_;
  std::array<std::vector<ConfirmedFrame>, 2> confirmed_;
  int roundFrame_ = 0;
  int titleFrame_ = 0;
  int guestFrame_ = 0;
  int guestWaited_ = 0;
};

std::uint64_t checksumAfter(const std::string& script, vantorra::testing::Outcome& outcome) {
  vantorra::testing::RunnerRig rig;
  outcome = rig.play(script);
  return stage::checksum(rig.stage().save());
}

// Both machines record the same match, results and their acknowledgements
// included, and the runner plays the recording to the game both confirmed.
TEST(MatchRecording, ARecordedMatchWithTwoResultsReplaysToTheConfirmedGame) {
  TwoRounds rounds;
  ASSERT_TRUE(rounds.play()) << "no two results";
  const std::int64_t frames = rounds.confirmedByBoth();
  const std::array<std::string, 2> scripts{rounds.recording(0), rounds.recording(1)};
  EXPECT_EQ(scripts[0], scripts[1]);
  const auto expected = rounds.match().host().checksumAt(frames);
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected, rounds.match().guest().checksumAt(frames));
  EXPECT_EQ(count(scripts[0], "acknowledge later"), 1);
  EXPECT_EQ(count(scripts[0], "acknowledge"), 2);
  EXPECT_GE(count(scripts[0], "click HumanHuman"), 2);

  vantorra::testing::Outcome outcome;
  EXPECT_EQ(checksumAfter(scripts[0], outcome), *expected);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(count(outcome.out, "msgbox: Player 1 WINS!"), 2) << outcome.out;

  // Acknowledged at once, as a recording without the acknowledge lines is, the game goes wrong after the first result.
  std::string atOnce = scripts[0];
  atOnce.replace(atOnce.find("acknowledge later"), 17, "acknowledge at-once");
  std::string withoutAcknowledgements;
  std::istringstream in(atOnce);
  for (std::string line; std::getline(in, line);) {
    if (line != "acknowledge") withoutAcknowledgements += line + '\n';
  }
  EXPECT_NE(checksumAfter(withoutAcknowledgements, outcome), *expected);
}

// Frames without input pass in one line; an acknowledgement comes before the inputs of its frame.
TEST(MatchRecording, WritesEachFramesLinesBeforeTheStepThatPlaysThem) {
  MatchRecording recording;
  auto frame = [&](std::int64_t f, std::initializer_list<int> keys1, std::initializer_list<int> keys2,
                   bool acknowledged = false) {
    ConfirmedFrame confirmed{f, {}, {}, acknowledged};
    for (int key : keys1) confirmed.player1.keyDown(key);
    for (int key : keys2) confirmed.player2.keyUp(key);
    recording.add(confirmed);
  };
  frame(0, {}, {});
  frame(1, {}, {});
  frame(2, {kRight}, {kA});
  frame(3, {}, {});
  frame(4, {}, {}, true);
  ConfirmedFrame clicked{5, {}, {}, false};
  clicked.player2.click(Button::Fight);
  recording.add(clicked);
  frame(6, {}, {});
  EXPECT_EQ(recording.frames(), 7);
  const std::string script = recording.script();
  const std::string body = script.substr(script.find("acknowledge later\n"));
  EXPECT_EQ(body,
            "acknowledge later\n"
            "frames 2\n"
            "keydown 39\n"
            "keyup 65\n"
            "frames 2\n"
            "acknowledge\n"
            "frames 1\n"
            "click HumanHuman\n"
            "frames 2\n"
            "# the match up to frame 7\n");
}

}  // namespace
}  // namespace vantorra::online
