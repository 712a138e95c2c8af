#include <benchmark/benchmark.h>

#include "sim/soak.h"

namespace {

// The computer against itself, rounds back to back at the window's frame
// steps, from a fixed seed: how many rounds one second of CPU time plays.
void BM_CpuVsCpuRounds(benchmark::State& state) {
  constexpr long long kRounds = 50;
  long long rounds = 0;
  for (auto _ : state) {
    const vantorra::sim::SoakReport report = vantorra::sim::soak({.rounds = kRounds, .seed = 1});
    rounds += report.rounds;
    benchmark::DoNotOptimize(report.gameSeconds);
  }
  // Rates are taken over CPU time.
  state.counters["rounds_per_cpu_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuVsCpuRounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
