// Draws the program's icon with its own dots: a 3 x 3 grid of notes painted and
// drawn by the grid display on the headless machine, written as a PNG.
//   plinkart_icongen OUTPUT.png SIZE
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "platform/files/png_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/machine.h"

namespace {

constexpr int kDots = 3;
// A major chord climbing through the octaves, its colours and fill patterns as
// the editor shows them: C, E and G in octaves 1 to 3.
constexpr int kNotes[kDots][kDots] = {{16, 20, 23}, {28, 32, 35}, {40, 44, 47}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 16 || std::atoi(argv[2]) > 256) {
    std::cerr << "usage: plinkart_icongen OUTPUT.png SIZE (16..256)\n";
    return 2;
  }
  const int size = std::atoi(argv[2]);
  HeadlessPlatform machine(HeadlessOptions{});
  ResetProgramState();
  UsePlatform(&machine);
  machine.AttachScreen(&Gfx());
  StartGraphics();

  // Dots as large as they go with a gap of about a tenth of a dot between them.
  const int pitch = size / kDots;
  Grid.ColumnCount = Grid.RowCount = kDots;
  Grid.DotSize = static_cast<uint8_t>(pitch * 9 / 20);
  Grid.ColumnGap = Grid.RowGap = static_cast<uint8_t>(pitch - 2 * Grid.DotSize);
  for (int column = 1; column <= kDots; ++column) {
    for (int row = 1; row <= kDots; ++row) {
      GridCell& cell = Cell(column, row);
      cell.note = static_cast<NoteNumber>(kNotes[row - 1][column - 1]);
      cell.painted = 1;
      DrawCell(column, row);
    }
  }

  // The grid starts one gap in; the icon keeps half a gap on every side.
  const int left = Grid.ColumnGap / 2, top = Grid.RowGap / 2;
  const raster::Raster& screen = Gfx();
  RgbPicture icon{size, size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto rgb = raster::EgaToRgb(screen.GetPalette()[screen.GetPixel(left + x, top + y)]);
      icon.rgb.insert(icon.rgb.end(), rgb.begin(), rgb.end());
    }
  }
  try {
    WritePng(argv[1], icon);
  } catch (const std::runtime_error& e) {
    std::cerr << "plinkart_icongen: " << e.what() << "\n";
    return 1;
  }
  Gfx().CloseGraph();
  return 0;
}
