#include "script/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "script/command.h"

namespace vantorra::script {
namespace {

std::vector<std::pair<int, std::string>> linesOf(const std::string& text) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::pair<int, std::string>> lines;
  while (const auto line = reader.next()) lines.emplace_back(line->number, line->text);
  return lines;
}

TEST(LineReader, DropsTheMarkTheCarriageReturnsAndTheComments) {
  struct Case {
    std::string text;
    std::vector<std::pair<int, std::string>> lines;
  };
  const std::vector<Case> cases{
      {"", {}},
      {"wait 1", {{1, "wait 1"}}},
      {"wait 1\nkey 65\n", {{1, "wait 1"}, {2, "key 65"}}},
      {"\xEF\xBB\xBFwait 1\r\nkey 65\r\n", {{1, "wait 1"}, {2, "key 65"}}},
      // Only the first line may start with the mark, and only one carriage return ends a line.
      {"wait 1\r\n\xEF\xBB\xBFwait 2\r\r\n", {{1, "wait 1"}, {2, "\xEF\xBB\xBFwait 2\r"}}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1\n", {{1, "\xEF\xBB\xBFwait 1"}}},
      {"# a comment\r\n\r\n  key 65  # the A key\n#\n", {{1, ""}, {2, ""}, {3, "  key 65  "}, {4, ""}}},
      // A carriage return before a comment stays part of the text before it.
      {"wait 1\r# late\n", {{1, "wait 1\r"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linesOf(c.text), c.lines);
  }
}

TEST(LineReader, AWrittenCommentLeavesNothingToPlay) {
  EXPECT_EQ(linesOf(comment("round 2 starts, # and all") + "\nkey 65\n"),
            (decltype(linesOf("")){{1, ""}, {2, "key 65"}}));
}

}  // namespace
}  // namespace vantorra::script
