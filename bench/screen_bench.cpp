// Costs of the drawing primitives that a map redraw and a station plot use.
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "platform/screen.h"

namespace tavro {
namespace {

// A car outline turned by a course, as a station symbol is drawn.
void BM_DrawTurnedSymbol(benchmark::State& state) {
  Screen s;
  int course = 0;
  for (auto _ : state) {
    s.SetLastPoint(320, 175);
    s.Draw("C12 TA" + std::to_string(course) + " l7dr14dl14r14u2l7g4l2h2r9f2r2e2 TA0");
    course = (course + 7) % 360;
  }
}
BENCHMARK(BM_DrawTurnedSymbol);

// A filled circle symbol: outline, then the fill inside it.
void BM_FilledCircleSymbol(benchmark::State& state) {
  Screen s;
  int c = 4;
  for (auto _ : state) {
    s.Circle(320, 175, 5, c);
    s.Paint(320, 174, c, c);
    c ^= 1;  // the next fill meets a new colour
  }
}
BENCHMARK(BM_FilledCircleSymbol);

void BM_MapVectorLine(benchmark::State& state) {
  Screen s;
  int i = 0;
  for (auto _ : state) {
    s.Line(i % 640, 0, 639 - i % 640, 349, 2);
    ++i;
  }
}
BENCHMARK(BM_MapVectorLine);

void BM_PrintStatusRow(benchmark::State& state) {
  Screen s;
  s.SetTextRows(43);
  const std::string row(80, 'W');
  for (auto _ : state) {
    s.Locate(42, 1);
    s.Print(row);
  }
}
BENCHMARK(BM_PrintStatusRow);

void BM_PaintWholePage(benchmark::State& state) {
  Screen s;
  int c = 1;
  for (auto _ : state) {
    s.Paint(320, 175, c, 15);
    c = c % 14 + 1;
  }
}
BENCHMARK(BM_PaintWholePage);

void BM_WritePng(benchmark::State& state) {
  Screen s;
  for (int i = 0; i < 200; ++i) s.Line(i * 3, 0, 639 - i * 3, 349, i % 16);
  const std::string path = "/tmp/tavro_screen_bench_" + std::to_string(getpid()) + ".png";
  for (auto _ : state) benchmark::DoNotOptimize(s.WritePng(path));
  unlink(path.c_str());
}
BENCHMARK(BM_WritePng);

}  // namespace
}  // namespace tavro
