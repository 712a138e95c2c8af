#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/lobby_messages.h"

namespace vantorra {
namespace {

std::vector<std::uint8_t> contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every seed of the lobby messages' fuzzer passes its rules, in every build.
TEST(LobbyMessageCorpus, EverySeedKeepsTheRules) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VANTORRA_LOBBY_CORPUS_DIR)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fuzz::readLobbyMessageAndCheck(contentsOf(entry.path())), "");
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace vantorra
