// libFuzzer's entry for incoming packets: every input is a run of datagrams
// into the packet reader and into a running match; a broken rule stops the run.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_packets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vantorra::fuzz::feedPacketsAndCheck({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
