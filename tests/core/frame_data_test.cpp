#include "training/frame_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/moves.h"
#include "stage/clock.h"
#include "training/framed_moves.h"

namespace vantorra::training {
namespace {

using catalogue::Move;

const std::vector<FrameData>& table() {
  static const std::vector<FrameData> computed = computeFrameData();
  return computed;
}

const FrameData& rowNamed(const std::string& name) {
  for (const FrameData& row : table()) {
    if (row.move == name) return row;
  }
  throw std::runtime_error("no row " + name);
}

// The frame, counted from 1 at the press, in which a tick `ms` after it falls.
int frameOf(int ms) {
  const stage::VirtualTime at = stage::milliseconds(ms);
  return static_cast<int>((at + stage::kUnitsPerFrame - 1) / stage::kUnitsPerFrame);
}

struct StrikeCase {
  const char* label;  // the test's name
  const char* name;   // the table's
  Move move;
};

class BasicStrikeFrames : public ::testing::TestWithParam<StrikeCase> {};

// A basic strike shows its first pose at its first tick, strikes at its
// second and stands again at its third; a hurt opponent stands up one hurt
// interval after the blow. Worked out from the catalogue's intervals, so a
// changed timer changes both sides of the check.
TEST_P(BasicStrikeFrames, FollowTheMovesTimers) {
  const int interval = catalogue::rowOf(GetParam().move).intervalMs;
  const int hurt = catalogue::rowOf(Move::Hurt).intervalMs;
  const FrameData& row = rowNamed(GetParam().name);
  ASSERT_TRUE(row.lands);
  EXPECT_EQ(row.startup, frameOf(2 * interval));
  EXPECT_EQ(row.active, 1);
  EXPECT_EQ(row.recovery, frameOf(3 * interval) - frameOf(2 * interval));
  EXPECT_EQ(row.onHit, (frameOf(2 * interval + hurt) + 1) - (frameOf(3 * interval) + 1));
  EXPECT_TRUE(row.blockable);
}

INSTANTIATE_TEST_SUITE_P(HurtingStrikes, BasicStrikeFrames,
                         ::testing::Values(StrikeCase{"Punch", "punch", Move::Punch},
                                           StrikeCase{"Cut", "cut", Move::Cut},
                                           StrikeCase{"WeakKick", "weak kick", Move::WeakKick},
                                           StrikeCase{"LowCut", "low cut", Move::LowCut}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(FrameData, HasARowForEveryMoveAKeyStartsInTheMoveListsOrder) {
  const std::vector<FramedMove> moves = framedMoves();
  ASSERT_EQ(table().size(), moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(table()[i].move, moves[i].name);
  std::vector<std::string> firstSix;
  for (std::size_t i = 0; i < 6; ++i) firstSix.push_back(moves[i].name);
  EXPECT_EQ(firstSix, (std::vector<std::string>{"punch", "cut", "weak kick", "strong kick", "low cut", "low kick"}));
  EXPECT_EQ(moves.back().name, "fireball");
}

// A dash reaches nobody, and a throw takes a blocking fighter all the same: the table says so in words.
TEST(FrameData, SaysWhyWhereItHasNoNumber) {
  const FrameData& dash = rowNamed("float forward");
  EXPECT_FALSE(dash.lands);
  EXPECT_EQ(startupText(dash), "does not land");
  EXPECT_EQ(onBlockText(dash), "does not land");
  const FrameData& thrown = rowNamed("throw");
  EXPECT_TRUE(thrown.lands);
  EXPECT_EQ(onBlockText(thrown), "unblockable");
}

TEST(FrameData, CsvQuotesTheCellsThatHoldCommas) {
  const std::string csv = frameDataCsv(table());
  EXPECT_TRUE(csv.starts_with(std::string(kFrameDataHeader) + "\npunch,punch,")) << csv;
  EXPECT_NE(csv.find("\n\"kick-throw, then the multi kick\",\"forward, strong kick\","), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(table().size() + 1));
}

// The README's table of the basic strikes, under "Frame data", says what the game gives.
TEST(FrameData, TheReadmesTableOfBasicStrikesIsTheComputedOne) {
  std::ifstream readme(VANTORRA_README);
  std::string line, section;
  std::vector<std::string> readmeRows;
  while (std::getline(readme, line)) {
    if (line.starts_with("#")) section = line;
    if (section == "### Frame data" && line.starts_with("| ") && !line.starts_with("| Move")) {
      readmeRows.push_back(line);
    }
  }
  std::vector<std::string> computed;
  for (std::size_t i = 0; i < 6; ++i) {
    const FrameData& row = table()[i];
    computed.push_back("| " + row.move + " | " + row.keys + " | " + startupText(row) + " | " + activeText(row) + " | " +
                       recoveryText(row) + " | " + onHitText(row) + " | " + onBlockText(row) + " |");
  }
  EXPECT_EQ(readmeRows, computed);
}

}  // namespace
}  // namespace vantorra::training
