#include "playback/playback.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

#include "playback/branch.h"
#include "sim/runner.h"
#include "tape/reader.h"
#include "tape/writer.h"
#include "tests/playback/known_round.h"

namespace vantorra::playback {
namespace {

tape::Tape read(std::string_view text) {
  auto read = tape::readTape(text, tape::Door::Window);
  if (auto* refused = std::get_if<std::string>(&read)) ADD_FAILURE() << *refused;
  return std::get<tape::Tape>(read);
}

std::string textOf(const tape::Tape& tape) {
  tape::Writer writer;
  for (const tape::Entry& entry : tape.entries) writer.add(entry.frame, entry);
  return writer.text(tape.endFrame);
}

// What the runner's dump prints after playing the recording's text to the frame.
std::string runnerDumpAt(const tape::Tape& tape, std::int64_t frame) {
  std::istringstream script(textOf(framesBefore(tape, frame)) + "dump\n");
  std::ostringstream out, err;
  sim::Runner runner(out, err);
  EXPECT_EQ(runner.run(script), 0) << err.str();
  std::string dump;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("msgbox: ")) dump += line + '\n';
  }
  return dump;
}

const tape::Tape& knownRound() {
  static const tape::Tape tape = read(kKnownRound);
  return tape;
}

std::int64_t resultFrame(const Playback& playback) {
  for (const Marker& marker : playback.markers()) {
    if (marker.kind == Marker::Kind::Result) return marker.frame;
  }
  ADD_FAILURE() << "the round has no result";
  return 0;
}

// Where a seek starts and where the replay is then played to, one frame at a time.
struct SeekCase {
  const char* name;
  std::int64_t from;  // negative: counted back from the result (-1 is the result's frame)
  std::int64_t to;    // the same; to below from seeks back
  bool fromEnd = false;
};

class SeekThenPlay : public ::testing::TestWithParam<SeekCase> {};

std::int64_t place(const Playback& playback, std::int64_t frame, bool fromEnd) {
  if (fromEnd) return playback.endFrame() + frame;
  return frame < 0 ? resultFrame(playback) + frame + 1 : frame;
}

// Seeking to a frame and playing on reaches the state the runner reaches
// playing the recording from launch to the same frame.
TEST_P(SeekThenPlay, GivesTheRunnersDump) {
  Playback playback(knownRound());
  const std::int64_t from = place(playback, GetParam().from, GetParam().fromEnd);
  const std::int64_t to = place(playback, GetParam().to, GetParam().fromEnd);
  playback.seek(from);
  ASSERT_EQ(playback.frame(), from);
  if (to >= from) {
    while (playback.frame() < to) playback.stepForward();
  } else {
    playback.seek(to);
  }
  ASSERT_EQ(playback.frame(), to);
  EXPECT_EQ(playback.dump(), runnerDumpAt(knownRound(), to));
}

constexpr std::int64_t kSecond = Playback::kFramesBetweenKeptStates;

INSTANTIATE_TEST_SUITE_P(Frames, SeekThenPlay,
                         ::testing::Values(SeekCase{"Launch", 0, 0}, SeekCase{"FromLaunchIntoTheWalk", 0, 75},
                                           SeekCase{"OntoAKeptState", 3 * kSecond, 3 * kSecond},
                                           SeekCase{"AcrossAKeptState", 3 * kSecond - 1, 3 * kSecond + 1},
                                           SeekCase{"JustAfterAKeptState", 4 * kSecond + 1, 4 * kSecond + 2},
                                           SeekCase{"ThroughThePunches", 190, 290},
                                           SeekCase{"BackFromLateToEarly", 4000, 201}, SeekCase{"ToTheResult", -3, -1},
                                           SeekCase{"OntoTheResult", -1, -1}, SeekCase{"BackFromTheResult", -1, -61},
                                           SeekCase{"ToTheLastFrame", -2, 0, true},
                                           SeekCase{"OntoTheLastFrame", 0, 0, true}),
                         [](const ::testing::TestParamInfo<SeekCase>& c) { return std::string(c.param.name); });

// The round starts after the click on FIGHT that opened it: the rounds before lead up to it.
TEST(Playback, StartsAtTheRecordedRound) {
  const std::string text = "frames 10\nkey 39\nframes 8390\nclick HumanHuman\nframes 30\nkeydown 45\nframes 20\n";
  Playback playback(read(text));
  EXPECT_EQ(playback.roundStart(), 8401);
  EXPECT_EQ(playback.frame(), 8401);
  EXPECT_EQ(playback.endFrame(), 8450);
  EXPECT_EQ(playback.dump(), runnerDumpAt(playback.tape(), 8401));
}

// Steps never go past either end.
TEST(Playback, StepsStopAtTheEnds) {
  Playback playback(read("frames 3\n"));
  playback.seek(0);
  playback.stepBack();
  EXPECT_EQ(playback.frame(), 0);
  playback.seek(99);
  EXPECT_EQ(playback.frame(), 3);
  playback.stepForward();
  EXPECT_EQ(playback.frame(), 3);
}

// A round taken over goes on from the recording's own frames: its recording,
// those frames and then the new input, replays to the state it reached, which
// the original recording never reached.
TEST(Branch, ReplaysToTheStateItReached) {
  constexpr std::int64_t kTakenOver = 150;  // Player 1 walks right, its key held
  constexpr std::int64_t kPlayed = 120;
  Playback playback(knownRound());
  playback.seek(kTakenOver);
  tape::Tape branch = framesBefore(knownRound(), kTakenOver);
  // Player 1 lets go of Right and walks back for a second instead.
  branch.entries.push_back({kTakenOver, tape::Entry::Kind::KeyUp, 39, {}});
  branch.entries.push_back({kTakenOver, tape::Entry::Kind::KeyDown, 37, {}});
  branch.entries.push_back({kTakenOver + 60, tape::Entry::Kind::KeyUp, 37, {}});
  branch.endFrame = kTakenOver + kPlayed;
  stage::Stage& stage = playback.game().stage();
  std::size_t next = framesBefore(knownRound(), kTakenOver).entries.size();
  for (std::int64_t frame = kTakenOver; frame < branch.endFrame; ++frame) {
    for (; next < branch.entries.size() && branch.entries[next].frame == frame; ++next) {
      const tape::Entry& entry = branch.entries[next];
      if (entry.kind == tape::Entry::Kind::KeyDown) stage.keyDown(entry.keyCode);
      if (entry.kind == tape::Entry::Kind::KeyUp) stage.keyUp(entry.keyCode);
    }
    stage.advance(stage::kUnitsPerFrame);
  }
  const std::string reached = playback.dump();
  const tape::Tape written = read(textOf(branch));
  EXPECT_EQ(reached, runnerDumpAt(written, written.endFrame));

  Playback original(knownRound());
  original.seek(branch.endFrame);
  EXPECT_NE(reached, original.dump());
  EXPECT_EQ(framesBefore(written, kTakenOver).entries.size(), framesBefore(knownRound(), kTakenOver).entries.size());
}

// The markers are the moments the runner shows: a blow lowers the other
// fighter's health in the frame it marks, a super move starts its timer.
TEST(Markers, OfTheKnownRound) {
  Playback playback(knownRound());
  std::vector<std::pair<Marker::Kind, int>> found;
  for (const Marker& marker : playback.markers()) found.emplace_back(marker.kind, marker.player);
  using enum Marker::Kind;
  // Two punches, the super slash started, its blow landing and Player 2 falling; Player 1 wins on time.
  const std::vector<std::pair<Marker::Kind, int>> expected = {{Blow, 1}, {Blow, 1},      {Super, 1},
                                                              {Blow, 1}, {KnockDown, 2}, {Result, 1}};
  EXPECT_EQ(found, expected);
  for (const Marker& marker : playback.markers()) {
    if (marker.kind != Blow) continue;
    const std::string hurt = marker.player == 1 ? "Player2healthInt" : "Player1healthInt";
    playback.seek(marker.frame - 1);
    const int before = std::stoi(*game::Readable(playback.game(), playback.log()).read(hurt));
    playback.seek(marker.frame);
    const int after = std::stoi(*game::Readable(playback.game(), playback.log()).read(hurt));
    EXPECT_LT(after, before) << "the blow at frame " << marker.frame;
  }
  // The result is the round's last marker, shown in the frame that announced it.
  ASSERT_FALSE(playback.markers().empty());
  const Marker& result = playback.markers().back();
  EXPECT_EQ(result.kind, Result);
  EXPECT_EQ(result.player, 1);
  playback.seek(result.frame);
  EXPECT_EQ(playback.resultShown(), "Time's Up. Player 1 WINS!");
  EXPECT_EQ(playback.nextMarker(result.frame), std::nullopt);
  EXPECT_EQ(playback.previousMarker(result.frame), playback.markers()[playback.markers().size() - 2].frame);
}

}  // namespace
}  // namespace vantorra::playback
