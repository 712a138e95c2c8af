#include "online/packet_seal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "online/protocol.h"

namespace {

using vantorra::online::PacketSeal;
using vantorra::online::SealSide;

// An inputs packet as a match sends it sixty times a second: the last eight
// frames not yet acknowledged, a key pressed or let go in a few of them.
std::vector<std::uint8_t> typicalInputs() {
  vantorra::online::Inputs inputs;
  inputs.header = {0x1122334455667788, 4000};
  inputs.ack = 3990;
  inputs.senderFrame = 4000;
  inputs.firstFrame = 3993;
  inputs.inputs.resize(8);
  inputs.inputs[1].keyDown(39);
  inputs.inputs[4].keyUp(39);
  inputs.inputs[6].keyDown(65);
  return vantorra::online::write(inputs);
}

PacketSeal::Key matchKey() {
  constexpr std::string_view code = "ABCDEFGHJKMNPQRSTUVW";
  const std::vector<std::uint8_t> secret(code.begin(), code.end());
  return PacketSeal::deriveKey(secret, 0x1122334455667788, 0x99aabbccddeeff00);
}

void sizes(benchmark::State& state, std::size_t packet) {
  state.counters["packet bytes"] = static_cast<double>(packet);
  state.counters["sealed bytes"] = static_cast<double>(packet + vantorra::online::kSealOverhead);
}

void BM_SealInputs(benchmark::State& state) {
  const std::vector<std::uint8_t> packet = typicalInputs();
  PacketSeal host(matchKey(), SealSide::Host);
  std::uint32_t sequence = 0;
  for (auto _ : state) benchmark::DoNotOptimize(host.seal(sequence++, packet));
  sizes(state, packet.size());
}
BENCHMARK(BM_SealInputs);

// Each datagram opens once: the guest opens a run sealed beforehand, and a fresh guest the next run.
void BM_OpenInputs(benchmark::State& state) {
  constexpr std::uint32_t kRun = 4096;
  const std::vector<std::uint8_t> packet = typicalInputs();
  PacketSeal host(matchKey(), SealSide::Host);
  std::vector<std::vector<std::uint8_t>> run;
  for (std::uint32_t sequence = 0; sequence < kRun; ++sequence) run.push_back(*host.seal(sequence, packet));
  auto guest = std::make_unique<PacketSeal>(matchKey(), SealSide::Guest);
  std::uint32_t next = 0;
  for (auto _ : state) {
    if (next == kRun) {
      state.PauseTiming();
      guest = std::make_unique<PacketSeal>(matchKey(), SealSide::Guest);
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(guest->open(run[next++]));
  }
  if (guest->counters().dropped() != 0) state.SkipWithError("a genuine datagram was dropped");
  sizes(state, packet.size());
}
BENCHMARK(BM_OpenInputs);

// What the packet costs without the seal, to set beside it: writing it.
void BM_WriteInputs(benchmark::State& state) {
  const std::vector<std::uint8_t> packet = typicalInputs();
  const auto read = vantorra::online::read(packet);
  std::vector<std::uint8_t> into;
  for (auto _ : state) {
    vantorra::online::write(read.packet(), into);
    benchmark::DoNotOptimize(into.data());
  }
  sizes(state, packet.size());
}
BENCHMARK(BM_WriteInputs);

}  // namespace

BENCHMARK_MAIN();
