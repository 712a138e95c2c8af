#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "bench/busy_round.h"
#include "shell/host/shell.h"

// A jump in the window's replay as a click on the timeline makes it: the
// playback seeks, the window's game takes its state and the step into the
// frame, and the fight window is drawn again. QT_QPA_PLATFORM=offscreen.
namespace {

void BM_SeekAndRepaint(benchmark::State& state) {
  vantorra::shell::Shell shell;
  const vantorra::tape::Tape tape = vantorra::bench::busyRound(state.range(0));
  shell.replay(tape);
  shell.start();
  vantorra::shell::ScreenWindow& window = shell.fightWindow();
  window.show();
  QImage image(window.size(), QImage::Format_RGB32);
  const std::vector<std::int64_t> frames = vantorra::bench::framesAllOver(tape.endFrame);
  std::size_t i = 0;
  for (auto _ : state) {
    shell.seekReplay(frames[i++ % frames.size()]);
    window.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_SeekAndRepaint)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
