#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "shell/host/shell.h"
#include "shell/view/screen_painter.h"

// Painting the fight screen as the window does once per frame, into an
// offscreen image at scale 1: QT_QPA_PLATFORM=offscreen, no display needed.
namespace {

using vantorra::shell::PixelGrid;
using vantorra::shell::ScreenPainter;

// The screen's own drawing: background, bars, ground, clock and fighters.
void BM_PaintFightScreen(benchmark::State& state) {
  vantorra::shell::Shell shell;
  shell.game().launch();
  const vantorra::stage::Screen& fight = shell.game().stage().fight();
  const PixelGrid grid(static_cast<double>(state.range(0)));
  QImage image(ScreenPainter::deviceSize(fight, grid), QImage::Format_RGB32);
  ScreenPainter painter;
  for (auto _ : state) {
    QPainter p(&image);
    painter.paint(p, fight, grid);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintFightScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The whole window, buttons and text box included, as the window system gets it.
void BM_RenderFightWindow(benchmark::State& state) {
  vantorra::shell::Shell shell;
  shell.start();
  vantorra::shell::ScreenWindow& window = shell.fightWindow();
  QImage image(window.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    window.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RenderFightWindow)->Unit(benchmark::kMicrosecond);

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
