#include <benchmark/benchmark.h>

#include "game/game.h"

namespace {

using vantorra::stage::QuietPlatform;

// One whole round on the fight screen, 99 clock steps of 1.4 s, at 1 ms steps
// and with no input: the meters, clock, judge and repaint all tick.
void BM_WholeRoundAtMillisecondSteps(benchmark::State& state) {
  constexpr int kRoundMs = 138'600;
  for (auto _ : state) {
    state.PauseTiming();
    QuietPlatform platform;
    vantorra::game::Game game(platform);
    game.launch();
    state.ResumeTiming();
    vantorra::stage::Stage& stage = game.stage();
    for (int ms = 0; ms < kRoundMs; ++ms) {
      stage.advance(vantorra::stage::kUnitsPerMs);
      if (stage.messageWaiting()) stage.acknowledge();  // the round's result, closed at once
    }
    benchmark::DoNotOptimize(game.fight().state.TimeLimit);
  }
  state.counters["virtual_s_per_cpu_s"] =
      benchmark::Counter(138.6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRoundAtMillisecondSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
