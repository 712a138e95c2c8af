#include <benchmark/benchmark.h>

#include <array>

#include "game/game.h"

namespace {

using vantorra::stage::QuietPlatform;

// A game in the middle of a round with the computer playing Player 2 and
// Player 1 walking and striking: every frame has work in it.
struct MidFight {
  QuietPlatform platform;
  vantorra::game::Game game{platform};
  MidFight() {
    auto& stage = game.stage();
    game.launch();
    stage.click(stage.fight().get<vantorra::stage::CommandButton>("Player2CPUButton"));
    for (int frame = 0; frame < 600; ++frame) step(frame);
  }
  // What a frame's input does: now and then a key of Player 1 goes down or up.
  void step(int frame) {
    auto& stage = game.stage();
    constexpr std::array<int, 6> keys{39, 45, 37, 36, 39, 35};
    if (frame % 7 == 0) stage.keyDown(keys[(frame / 7) % keys.size()]);
    if (frame % 7 == 3) stage.keyUp(keys[(frame / 7) % keys.size()]);
    stage.advance(vantorra::stage::kUnitsPerFrame);
  }
};

// The online session's deepest rollback: the snapshot of 8 frames ago is put
// back, and the 8 frames play again with a save at each, as the session does.
// The checksum goes only every 30 frames, so one rollback in four has one.
void BM_EightFrameRollback(benchmark::State& state) {
  const bool withChecksum = state.range(0) != 0;
  MidFight fight;
  auto& stage = fight.game.stage();
  std::array<vantorra::stage::Snapshot, 9> ring;
  for (auto& snapshot : ring) stage.save(snapshot);
  for (auto _ : state) {
    stage.restore(ring[0]);
    for (int frame = 0; frame < 8; ++frame) {
      fight.step(frame);
      stage.save(ring[frame + 1]);
    }
    if (withChecksum) benchmark::DoNotOptimize(vantorra::stage::checksum(ring[8]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EightFrameRollback)->Arg(0)->Arg(1)->ArgName("checksum")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
