// libFuzzer's entry: every input is a play of the game; a broken rule stops the run.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_play.h"

namespace {

void reportEvents() {
  std::fprintf(stderr, "events played: %llu\n", static_cast<unsigned long long>(vantorra::fuzz::eventsPlayed()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(reportEvents);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vantorra::fuzz::playAndCheck({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
