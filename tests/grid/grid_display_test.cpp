/*
 * Checks how the note grid is fitted to the screen and how cells, the cursor and the whole grid
 * are drawn, by reading pixels back. The Screen fixture builds a headless machine with a chosen
 * adapter answer, starts graphics, which fits the grid, and turns on clearing of squares on wipe.
 * Grid, GridDisplay and the cells are shared state, so each test builds a Screen before touching
 * them. A second Screen refits that same state for its adapter.
 */
#include "grid/grid_display.h"

#include <gtest/gtest.h>

#include "grid/song_grid.h"
#include "test_support.h"
#include "toolkit/display.h"

namespace {

struct Screen : HeadlessMachine {
  explicit Screen(AdapterAnswer adapter = {}) : HeadlessMachine("", WithAdapter(adapter)) {
    StartGraphics();
    // Without this, WipeGrid would not blank the filled squares that the WipeGrid test reads back.
    GridDisplay.ClearSquaresOnWipe = true;
  }
  static HeadlessOptions WithAdapter(AdapterAnswer adapter) {
    HeadlessOptions options;
    options.adapter = adapter;
    return options;
  }
  int Pixel(int x, int y) const { return Gfx().GetPixel(x, y); }
};

// The low EGA answer gives a 200-line screen (ScreenBottom 199), as the low-EGA test checks.
const AdapterAnswer kVga{kVGA, false}, kEga{kEGA, false}, kEgaLow{kEGA, true};

}  // namespace

TEST(Fitting, WorkedValues) {
  const struct {
    AdapterAnswer adapter;
    int dot_size;  // 0: fit the dot size to the 40 x 30 grid
    int dots, columns, rows, column_gap, row_gap;
  } cases[] = {
      {kVga, 0, 6, 40, 30, 3, 2},   {kEga, 0, 4, 40, 30, 7, 2},  {kVga, 10, 10, 27, 19, 3, 3},
      {kEga, 20, 20, 14, 6, 5, 12}, {kEga, 1, 1, 120, 80, 2, 1},
  };
  for (const auto& c : cases) {
    Screen screen(c.adapter);
    // With dot size 0 the case checks the fit StartGraphics made: VGA gives dots of 6 on the 40 x
    // 30 grid, with gaps of 3 and 2.
    if (c.dot_size > 0) {
      Grid.DotSize = static_cast<uint8_t>(c.dot_size);
      FitGridToDotSize();
    }
    SCOPED_TRACE(testing::Message() << "screen bottom " << Display.ScreenBottom << ", dot size " << c.dot_size);
    EXPECT_EQ(Grid.DotSize, c.dots);
    EXPECT_EQ(Grid.ColumnCount, c.columns);
    EXPECT_EQ(Grid.RowCount, c.rows);
    EXPECT_EQ(Grid.ColumnGap, c.column_gap);
    EXPECT_EQ(Grid.RowGap, c.row_gap);
    EXPECT_EQ(Grid.LabelShift, 2);
    EXPECT_GE(Grid.MarkScale, 0);
  }
}

TEST(Fitting, LowEgaGets80ColumnsAndNothingFallsBelowOne) {
  Screen screen(kEgaLow);
  EXPECT_EQ(Display.ScreenBottom, 199);
  EXPECT_EQ(Grid.ColumnCount, 80);
  // 80 rows cannot fit 200 lines: the dot size stops at 1 and the gaps at 0.
  Grid.ColumnCount = 120;
  Grid.RowCount = 80;
  FitDotSizeToGrid();
  EXPECT_EQ(Grid.DotSize, 1);
  EXPECT_LT(Grid.RowGap, 10);
  // Going the other way, a dot size of 20 must still leave at least one row and column.
  Grid.DotSize = 20;
  FitGridToDotSize();
  EXPECT_GE(Grid.RowCount, 1);
  EXPECT_GE(Grid.ColumnCount, 1);
}

TEST(CellCentres, FollowTheGaps) {
  Screen screen;
  // With dot size 6 the centres step by 2 x 6 + 3 = 15 across and 2 x 6 + 2 = 14 down; column 0
  // gives column 1's centre.
  EXPECT_EQ(CellCentreX(1), 9);
  EXPECT_EQ(CellCentreY(1), 8);
  EXPECT_EQ(CellCentreX(0), 9);
  EXPECT_EQ(CellCentreX(40), 9 + 39 * 15);
  EXPECT_EQ(CellCentreY(30), 8 + 29 * 14);
  // A point 5 pixels right of column 17's centre is still inside column 17.
  EXPECT_EQ(MouseColumn(CellCentreX(17) + 5), 17);
  EXPECT_EQ(MouseRow(CellCentreY(3) - 5), 3);
}

TEST(DrawCell, DotsOutlinesAndRests) {
  Screen screen;
  const int x = CellCentreX(5), y = CellCentreY(5);
  // Note 4 (C, octave 0): a red ring with a black inside.
  Cell(5, 5).note = 4;
  DrawCell(5, 5);
  // x + 6 lies on the ring, because the dot size here is 6.
  EXPECT_EQ(screen.Pixel(x + 6, y), 4);
  EXPECT_EQ(screen.Pixel(x, y), 0);
  // Octave 2 (solid by default): filled in the colour, and the fill stops at the outline.
  Cell(5, 5).note = 4 + 24;
  DrawCell(5, 5);
  EXPECT_EQ(screen.Pixel(x, y), 4);
  EXPECT_EQ(screen.Pixel(x + 8, y), 0);
  // Emptied: the fill is gone and a white outline is left.
  Cell(5, 5).note = -1;
  DrawCell(5, 5);
  EXPECT_EQ(screen.Pixel(x, y), 0);
  EXPECT_EQ(screen.Pixel(x + 6, y), 15);
  // A rest is black on black.
  Cell(5, 5).note = 0;
  DrawCell(5, 5);
  EXPECT_EQ(screen.Pixel(x + 6, y), 0);
  // A note above 60 keeps its pitch class's colour.
  Cell(5, 5).note = 64;
  DrawCell(5, 5);
  EXPECT_EQ(screen.Pixel(x + 6, y), Grid.NoteColourTable[4]);
}

TEST(DrawCell, TemplateLabelUntilPainted) {
  Screen screen;
  const int x = CellCentreX(3), y = CellCentreY(3), d = Grid.DotSize;
  // Counts colour-10 pixels in a square that reaches two pixels beyond the dot on every side.
  auto label_pixels = [&] {
    int count = 0;
    for (int py = y - d - 2; py <= y + d + 2; ++py)
      for (int px = x - d - 2; px <= x + d + 2; ++px) count += screen.Pixel(px, py) == 10;
    return count;
  };
  Cell(3, 3).template_note = 13;  // labelled "1"
  DrawCell(3, 3);
  EXPECT_GT(label_pixels(), 0);
  Cell(3, 3).painted = 1;
  Cell(3, 3).note = 13;
  // The screen is cleared first, so any label pixel found afterwards would come from this redraw.
  Gfx().ClearDevice();
  DrawCell(3, 3);
  EXPECT_EQ(label_pixels(), 0);
}

TEST(DrawCursor, StarAboveLargeDotsCircleOnSmallOnes) {
  Screen screen;
  Grid.CursorColumn = 2;
  Grid.CursorRow = 2;
  DrawCursor();
  EXPECT_EQ(Grid.MarkedColumn, 2);
  int star = 0;
  const int x = CellCentreX(2), y = CellCentreY(2);
  for (int py = y - 12; py <= y; ++py)
    for (int px = x - 6; px <= x + 6; ++px) star += screen.Pixel(px, py) == 12;
  EXPECT_GT(star, 0);

  // A new Screen refits the shared grid for EGA, dot size 4, so the ring is tested at x + 4.
  Screen ega(kEga);  // dot size 4: a light-red ring
  Grid.CursorColumn = 2;
  Grid.CursorRow = 2;
  DrawCursor();
  EXPECT_EQ(ega.Pixel(CellCentreX(2) + 4, CellCentreY(2)), 12);
}

TEST(RedrawGrid, DrawsEveryOutlineAndPutsTheCursorHome) {
  Screen screen;
  Grid.CursorColumn = 7;
  Grid.CursorRow = 9;
  RedrawGrid();
  EXPECT_EQ(Grid.CursorColumn, 1);
  EXPECT_EQ(Grid.CursorRow, 1);
  for (int column : {1, 20, 40})
    for (int row : {1, 15, 30}) EXPECT_EQ(screen.Pixel(CellCentreX(column) - 6, CellCentreY(row)), 15);
}

TEST(WipeGrid, EmptiesEveryCellAndClearsPaintedSquares) {
  Screen screen;
  // Cells at index 0 and at 120 x 80 are written, so the wipe must reach past the visible 40 x 30
  // grid.
  Cell(0, 0).note = 5;
  Cell(120, 80).template_note = 3;
  Cell(2, 2) = GridCell{-1, 28, 1};
  DrawCell(2, 2);
  WipeGrid();
  EXPECT_EQ(Cell(0, 0).note, -1);
  EXPECT_EQ(Cell(120, 80).template_note, -1);
  EXPECT_EQ(Cell(2, 2).painted, 0);
  // The painted square drawn above must be blanked on screen, not only in the cell's data.
  EXPECT_EQ(screen.Pixel(CellCentreX(2), CellCentreY(2)), 0);
}
