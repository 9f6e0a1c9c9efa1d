// Drawing the song grid and writing screenshots, on the headless machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "platform/files/png_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/machine.h"

namespace {

// A started screen whose grid is `columns` x `rows`, every cell painted with a
// note (or, for `labels`, every cell an unpainted template label).
struct GridScreen {
  GridScreen(int columns, int rows, bool labels) {
    ResetProgramState();
    UsePlatform(&platform);
    platform.AttachScreen(&Gfx());
    StartGraphics();
    Grid.ColumnCount = static_cast<int8_t>(columns);
    Grid.RowCount = static_cast<int8_t>(rows);
    FitDotSizeToGrid();
    for (int column = 1; column <= columns; ++column)
      for (int row = 1; row <= rows; ++row) {
        const int note = 1 + (column * 7 + row * 5) % 60;
        Cell(column, row) =
            labels ? GridCell{static_cast<int8_t>(note), -1, 0} : GridCell{-1, static_cast<int8_t>(note), 1};
      }
  }
  ~GridScreen() { Gfx().CloseGraph(); }
  HeadlessPlatform platform{HeadlessOptions{}};
};

void RedrawWholeGrid(benchmark::State& state) {
  GridScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) RedrawGrid();
  state.SetLabel(state.range(2) ? "template labels" : "painted");
}
BENCHMARK(RedrawWholeGrid)
    // clang-format off
    ->Args({40, 30, 0})->Args({40, 30, 1})->Args({120, 80, 0})->Args({120, 80, 1})
    // clang-format on
    ->Unit(benchmark::kMillisecond);

// Filling the whole screen from its middle, in pixels per second.
void FloodFillScreen(benchmark::State& state) {
  GridScreen screen(40, 30, false);
  raster::Raster& gfx = Gfx();
  int colour = 1;
  for (auto _ : state) {
    gfx.SetFillStyle(static_cast<int>(state.range(0)), colour);
    gfx.FloodFill(320, 240, 15 - colour);  // a border colour that is nowhere on the screen
    colour = colour % 6 + 1;
  }
  state.counters["pixels_per_second"] =
      benchmark::Counter(double(gfx.Width()) * gfx.Height(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FloodFillScreen)->Arg(raster::kSolidFill)->Arg(raster::kHatchFill)->Unit(benchmark::kMillisecond);

void ScreenshotPng(benchmark::State& state) {
  GridScreen screen(40, 30, false);
  RedrawGrid();
  const std::string path = "/tmp/plinkart-bench-" + std::to_string(::getpid()) + ".png";
  for (auto _ : state) WriteScreenPng(path, Gfx());
  std::remove(path.c_str());
}
BENCHMARK(ScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
