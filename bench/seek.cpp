#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/busy_round.h"
#include "playback/playback.h"

// Seeking in a replay: restore the state kept last before the frame and play
// forward from it, in busy rounds of the given length in seconds.
namespace {

using vantorra::bench::busyRound;
using vantorra::bench::framesAllOver;
using vantorra::playback::Playback;

// A jump to anywhere, as a click on the timeline makes it.
void BM_SeekAnywhere(benchmark::State& state) {
  Playback playback(busyRound(state.range(0)));
  const std::vector<std::int64_t> frames = framesAllOver(playback.endFrame());
  std::size_t i = 0;
  for (auto _ : state) {
    playback.seek(frames[i++ % frames.size()]);
    benchmark::DoNotOptimize(playback.frame());
  }
  state.counters["kept_states"] = static_cast<double>(playback.endFrame() / Playback::kFramesBetweenKeptStates + 1);
  // What one kept state holds, roughly: the memory grows by this much a second of recording.
  const vantorra::stage::Snapshot kept = playback.game().stage().save();
  std::size_t bytes = sizeof kept + kept.objects.size() * sizeof(kept.objects[0]) +
                      kept.timers.size() * sizeof(kept.timers[0]) + kept.blocks.size();
  for (const std::string& caption : kept.captions) bytes += sizeof caption + caption.size();
  state.counters["bytes_per_kept_state"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SeekAnywhere)->Arg(10)->Arg(30)->Arg(60)->Arg(99)->Arg(140)->Unit(benchmark::kMicrosecond);

// The dearest jump: to a second's first frame, which plays the whole second before it.
void BM_SeekWorst(benchmark::State& state) {
  Playback playback(busyRound(state.range(0)));
  std::int64_t second = 1;
  const std::int64_t seconds = playback.endFrame() / Playback::kFramesBetweenKeptStates;
  for (auto _ : state) {
    playback.seek(second * Playback::kFramesBetweenKeptStates);
    second = second % seconds + 1;
    benchmark::DoNotOptimize(playback.frame());
  }
}
BENCHMARK(BM_SeekWorst)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

// A step back while paused: the replay plays forward from the state kept before it.
void BM_StepBack(benchmark::State& state) {
  Playback playback(busyRound(99));
  playback.seek(playback.endFrame());
  for (auto _ : state) {
    if (playback.frame() == 0) playback.seek(playback.endFrame());
    playback.stepBack();
    benchmark::DoNotOptimize(playback.frame());
  }
}
BENCHMARK(BM_StepBack)->Unit(benchmark::kMicrosecond);

// Reading a recording once at the start: every state kept and every marker found.
void BM_PlayOnce(benchmark::State& state) {
  const vantorra::tape::Tape tape = busyRound(state.range(0));
  for (auto _ : state) {
    Playback playback(tape);
    benchmark::DoNotOptimize(playback.markers().size());
  }
}
BENCHMARK(BM_PlayOnce)->Arg(10)->Arg(99)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
