// libFuzzer's entry for the lobby's message reader: every input is one
// message from a player's client; a broken rule stops the run.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/lobby_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vantorra::fuzz::readLobbyMessageAndCheck({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
