#include "tests/fuzz/fuzz_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vantorra::testing {
namespace {

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every input of the fuzzer's seed corpus plays without breaking a rule, in
// every build, not only the fuzzer's.
TEST(FuzzCorpus, EverySeedPlaysWithoutBreakingARule) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VANTORRA_FUZZ_CORPUS_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fuzz::playAndCheck(bytesOf(entry.path())), "");
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

// The rules catch what they are for: a long play with a duck key held and
// released, walking into the opponent and every button, all within the rules.
TEST(FuzzCorpus, OddInputsPlayWithoutBreakingARule) {
  const std::vector<std::vector<std::uint8_t>> plays{
      {},
      {0},
      {0, 2, 6, 200, 6, 255, 2, 2, 6, 255},                 // Down held for a minute, then let go
      {0, 1, 4, 255, 0, 1, 4, 255, 0, 1, 4, 255, 6, 255},   // Right, Right, Right, a long wait
      {3, 0, 3, 1, 6, 255, 6, 255, 6, 255, 3, 0, 3, 255},   // both to the computer, then FIGHT and End
      {7, 1, 0, 250, 4, 10, 2, 250, 7, 2, 0, 255, 4, 255},  // any key code, 1 ms and 3 ms steps
  };
  for (const auto& bytes : plays) EXPECT_EQ(fuzz::playAndCheck(bytes), "");
}

}  // namespace
}  // namespace vantorra::testing
