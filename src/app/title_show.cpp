#include "app/title_show.h"

#include "app/demo_mode.h"
#include "app/editor_loop.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "files/drawing_files.h"
#include "files/drawing_folder.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "platform/machine.h"
#include "toolkit/display.h"
#include "toolkit/random.h"

namespace {

constexpr int kTitleFirstRow = 6;
constexpr int kTitleLastRow = 11;
constexpr int kWipeDelayMs = 20;
constexpr int kPaletteChanges = 100;
constexpr int kPaletteDelayMs = 20;
// A calm palette play keeps one change in this many: about three a second.
constexpr int kCalmPaletteStep = 17;

// The cursor serves as the loop counter, as it does in the grid's redraw.
void WipeIn() {
  for (Grid.CursorColumn = 1; Grid.CursorColumn <= Grid.ColumnCount && !ShowInterrupted(); ++Grid.CursorColumn) {
    for (Grid.CursorRow = kTitleFirstRow; Grid.CursorRow <= kTitleLastRow && !ShowInterrupted(); ++Grid.CursorRow) {
      DrawCell(Grid.CursorColumn, Grid.CursorRow);
      Pc().DelayMs(kWipeDelayMs);
    }
  }
}

void PalettePlay() {
  raster::Raster& gfx = Gfx();
  const auto kept = gfx.GetPalette();
  const int highest = Display.MaxColour - 1;
  for (int i = 0; i < kPaletteChanges && !ShowInterrupted(); ++i) {
    const int entry = Random(highest) + 1;
    const int colour = Random(highest) + 1;
    if (!Demo.Options.calm_palette || i % kCalmPaletteStep == 0) gfx.SetPaletteEntry(entry, colour);
    Pc().DelayMs(kPaletteDelayMs);
  }
  gfx.SetAllPalette(kept);
}

// A title picture of another size or shape than the grid on screen gets its
// own empty outlines first, so that the wipe-in draws onto a grid that fits it.
void OutlineTitleGrid(const GridState& before) {
  if (Grid.ColumnCount == before.ColumnCount && Grid.RowCount == before.RowCount && Grid.DotShape == before.DotShape)
    return;
  const auto cells = Grid.SongGrid;
  for (auto& column : Grid.SongGrid) column.fill(GridCell{});
  Gfx().ClearDevice();
  RedrawGridAndStatusLine();
  Grid.SongGrid = cells;
}

}  // namespace

void ShowTitle() {
  Gfx().ClearDevice();
  EraseDrawing();
  RedrawGridAndStatusLine();
  Demo.DemoPending = false;
  // The title is no picture opened to be heard: demo mode follows it as ever.
  Demo.Options.picture_plays_on = false;
  // A key stops the show and leaves the empty grid as it stood before the title.
  const GridState empty_grid = Grid;
  const TempoState timing = Timing;
  const DrawingFileState files = DrawingFiles;
  LoadDrawing(Picture, Program.ProgramId);
  OutlineTitleGrid(empty_grid);
  WipeIn();
  if (!ShowInterrupted()) PalettePlay();
  if (ShowInterrupted()) {
    Grid = empty_grid;
    Timing = timing;
    DrawingFiles = files;
    ClearFlashPath();
    Gfx().ClearDevice();
    RedrawGridAndStatusLine();
  } else {
    Demo.DemoPending = true;
  }
  ShowEnded();
}

void OpenFirstPicture(const std::string& picture) {
  const std::string file_name = picture + DrawingExtension(Picture);
  const bool plain = IsPlainFileName(picture) && picture.find('.') == std::string::npos;
  if (!plain || FindStoredName(file_name).empty()) {
    ShowTitle();
    return;
  }
  LoadDrawing(Picture, picture);
  RedrawGridAndStatusLine();
  if (Demo.Options.picture_is_work) Demo.DemoPending = false;
}
