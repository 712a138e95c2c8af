#include <benchmark/benchmark.h>

#include "game/game.h"

namespace {

using vantorra::stage::QuietPlatform;

// A game in the middle of a round: both fighters have moved and struck, a
// CPU controller runs and the title screen has been loaded once.
struct MidFight {
  QuietPlatform platform;
  vantorra::game::Game game{platform};
  MidFight() {
    auto& stage = game.stage();
    game.launch();
    stage.show(stage.title());
    stage.hide(stage.title());
    stage.click(stage.fight().get<vantorra::stage::CommandButton>("Player2CPUButton"));
    for (int key : {39, 39, 45, 65, 82, 36, 71}) {
      stage.keyDown(key);
      stage.keyUp(key);
      for (int ms = 0; ms < 120; ++ms) stage.advance(vantorra::stage::kUnitsPerMs);
    }
  }
};

// What one frame of a rollback costs in bookkeeping: the state is saved, and
// later put back. The snapshot's storage is reused from frame to frame.
void BM_SaveAndRestore(benchmark::State& state) {
  MidFight fight;
  auto& stage = fight.game.stage();
  vantorra::stage::Snapshot snapshot = stage.save();
  for (auto _ : state) {
    stage.save(snapshot);
    stage.restore(snapshot);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  MidFight fight;
  auto& stage = fight.game.stage();
  vantorra::stage::Snapshot snapshot = stage.save();
  for (auto _ : state) {
    stage.save(snapshot);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Checksum(benchmark::State& state) {
  MidFight fight;
  const vantorra::stage::Snapshot snapshot = fight.game.stage().save();
  for (auto _ : state) benchmark::DoNotOptimize(vantorra::stage::checksum(snapshot));
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
