// libFuzzer's entry: every input is a play of the game; a broken rule stops the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_play.h"

namespace {

const auto started = std::chrono::steady_clock::now();
// A run on every core adds up the events of all its jobs from this file.
std::string eventsFile;

void reportEvents() {
  const unsigned long long events = vantorra::fuzz::eventsPlayed();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "events played: %llu in %.1f s, %.0f a second\n", events, seconds,
               seconds > 0 ? static_cast<double>(events) / seconds : 0.0);
  if (eventsFile.empty()) return;
  if (std::FILE* out = std::fopen(eventsFile.c_str(), "a")) {
    std::fprintf(out, "%llu\n", events);
    std::fclose(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* file = std::getenv("VANTORRA_FUZZ_EVENTS_FILE")) eventsFile = file;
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
