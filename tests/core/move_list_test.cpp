#include "control/move_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "training/frame_data.h"

namespace vantorra::control {
namespace {

// The README's table of special moves, each row's cells trimmed, the header left out.
std::vector<std::vector<std::string>> readmeMoveTable() {
  std::ifstream readme(VANTORRA_README);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool inSection = false;
  while (std::getline(readme, line)) {
    if (line.starts_with("#")) inSection = line == "### Special moves";
    if (!inSection || !line.starts_with("| ") || line.starts_with("| Move") || line.starts_with("|---")) continue;
    std::vector<std::string> cells;
    std::stringstream cellsOfLine(line.substr(1));
    std::string cell;
    while (std::getline(cellsOfLine, cell, '|')) {
      const auto first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
      if (first != std::string::npos) cells.push_back(cell.substr(first, last - first + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The move list, made from the keyboard's tables, says what the README's table says, row by row,
// and each move's frame data beside it is the one worked out by playing it.
TEST(MoveList, ListsEverySequenceAsTheReadmesTableDoes) {
  const auto table = readmeMoveTable();
  const std::vector<ListedMove> moves = sequenceMoves();
  const std::vector<training::FrameData> frameData = training::computeFrameData();
  ASSERT_EQ(table.size(), moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const ListedMove& move = moves[i];
    const std::string name(catalogue::rowOf(move.move).shownAs);
    std::vector<std::string> listed{name, rolesOf(move), keysOf(move, kPlayer1Keys), keysOf(move, kPlayer2Keys),
                                    move.fullEnergy ? "full bar" : "none"};
    for (const training::FrameData& row : frameData) {
      if (row.move != name) continue;
      for (const std::string& cell :
           {training::startupText(row), training::activeText(row), training::recoveryText(row),
            training::onHitText(row), training::onBlockText(row)})
        listed.push_back(cell);
    }
    EXPECT_EQ(listed, table[i]) << "row " << i + 1;
  }
}

TEST(MoveList, NamesEveryKeyOfBothPlayers) {
  std::vector<std::string> names;
  for (const KeySet* keys : {&kPlayer1Keys, &kPlayer2Keys}) {
    for (int code : *keys) names.push_back(keyName(code));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Right", "Down", "Insert", "Delete", "Home", "End", "Page Up",
                                             "Page Down", "D", "A", "S", "R", "F", "T", "G", "V", "B"}));
}

}  // namespace
}  // namespace vantorra::control
