#include "training/frame_data.h"

#include <benchmark/benchmark.h>

namespace {

// The whole frame-data table, worked out by playing every move in the game,
// as the window does when the training room opens.
void BM_FrameDataTable(benchmark::State& state) {
  for (auto _ : state) {
    auto table = vantorra::training::computeFrameData();
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_FrameDataTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
