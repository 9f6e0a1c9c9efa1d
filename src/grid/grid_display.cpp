/*
 * Lays out the note grid on the graphics screen and draws it. StartGraphics checks the adapter,
 * sets the first grid counts, starts graphics, and measures the text cell and the prompt box from
 * the screen. FitDotSizeToGrid and FitGridToDotSize each fix one of dot size and grid counts and
 * derive the other, then the gaps and the cursor star's scale. CellCentreX and CellCentreY turn
 * 1-based cells into pixel centres, and MouseColumn and MouseRow do the reverse. DrawCell clears a
 * cell's square and draws it again. DrawCursor draws the star and keeps in GridDisplay.MarkInk the
 * pixels it covered outside that square, so that DrawCell or the next DrawCursor can put them
 * back.
 */
#include "grid/grid_display.h"

#include <algorithm>
#include <cstdlib>

#include "grid/song_grid.h"
#include "platform/machine.h"
#include "toolkit/display.h"
#include "toolkit/driver_registration.h"
#include "toolkit/mouse.h"
#include "toolkit/program_exit.h"
#include "toolkit/program_records.h"
#include "toolkit/prompt_box.h"
#include "toolkit/text_helpers.h"

PROGRAM_RECORD(GridDisplayState, GridDisplay);

const char* const kAdapterRefusal = "Sorry, a COLOR EGA or better monitor is required for The Plinkart.";

namespace {

// The dots are laid out above the prompt box.
int DrawingHeight() { return Display.BoxTop; }

// Gaps between the dots and the scale of the cursor mark, for the fitted counts and size.
void FitGapsAndMark(int16_t first_mark_scale) {
  Grid.LabelShift = 2;
  auto gap = [](int extent, int count) {
    const int dots = 2 * Grid.DotSize * count;
    // Each cell gets an equal share of the space the dots leave free, less one pixel, and never
    // below zero. With a width of 639, 80 columns and a dot size of 3, the dots take 480; 159 / 80
    // = 1.99 rounds to 2, so the gap is 1.
    return static_cast<uint8_t>(std::max(0, RoundHalfAway(double(extent - dots) / count) - 1));
  };
  Grid.ColumnGap = gap(Display.ScreenRight, Grid.ColumnCount);
  Grid.RowGap = gap(DrawingHeight(), Grid.RowCount);

  raster::Raster& gfx = Gfx();
  gfx.SetTextStyle(raster::kSmallFont, raster::kHorizontal, 1);
  Grid.MarkScale = first_mark_scale;
  gfx.SetUserCharSize(Grid.MarkScale, 1, Grid.MarkScale, 1);
  const int widest = RoundHalfAway(1.9 * Grid.DotSize);
  // The star shrinks until it is narrower than 1.9 dot sizes, or until the scale reaches 0. With a
  // dot size of 3 it must be narrower than 6 pixels.
  while (gfx.TextWidth("*") >= widest && Grid.MarkScale > 0) {
    --Grid.MarkScale;
    gfx.SetUserCharSize(Grid.MarkScale, 1, Grid.MarkScale, 1);
  }
  SelectProgramTextStyle();
}

void DrawShapeOutline(int x, int y) {
  raster::Raster& gfx = Gfx();
  const int d = Grid.DotSize;
  switch (Grid.DotShape) {
    case Square: gfx.Rectangle(x - d, y - d, x + d, y + d); break;
    case Triangle:
      gfx.Line(x - d, y + d, x, y - d);
      gfx.Line(x, y - d, x + d, y + d);
      gfx.Line(x + d, y + d, x - d, y + d);
      break;
    // Circle and any other shape value are drawn as a circle.
    default: gfx.Circle(x, y, d);
  }
}

std::string LabelText(int template_note) {
  if (template_note == 0) return "0";
  if (template_note % 12 == 0) return "C";
  // For example, 24 shows "C", 14 shows "2", and 0 shows "0".
  return DigitText(template_note % 12);
}

// The mouse driver draws its pointer over the screen; it is hidden while a cell
// near it is drawn, and for every flood fill, which reads the screen.
constexpr int kPointerNear = 100;

// RemoveMarkInk puts back only pixels that still have this colour, so anything drawn over the star
// since then is kept.
constexpr int kMarkColour = 12;

// The part of the cell's square that ClearCellSquare clears.
bool InsideSquare(int px, int py, int x, int y, int d) {
  // Matches the area ClearCellSquare clears, including the extra pixel row below the dot.
  return std::abs(px - x) <= d && py >= y - d && py <= y + d + 1;
}

// Puts back what the star covered outside its cell, where the star still shows.
void RemoveMarkInk() {
  raster::Raster& gfx = Gfx();
  for (const MarkPixel& ink : GridDisplay.MarkInk)
    if (gfx.GetPixel(ink.x, ink.y) == kMarkColour) gfx.PutPixel(ink.x, ink.y, ink.under);
  GridDisplay.MarkInk.clear();
}

}  // namespace

void StartGraphics() {
  raster::Raster& gfx = Gfx();
  raster::Detected detected = raster::DetectGraph(Pc().DetectAdapter());
  // The EGA64 driver is treated as EGA. A driver below 1, or a monochrome one, is refused before
  // the graphics start.
  if (detected.driver == kEGA64) detected.driver = kEGA;
  if (detected.driver < 1 || detected.driver == kEGAMono || detected.driver == kHercMono) {
    gfx.CloseGraph();
    Pc().Console() << kAdapterRefusal << "\n";
    throw ProgramExit{1};
  }
  Grid.RowCount = 30;
  // The grid starts with 30 rows, and with 80 columns only for EGA in mode 0; otherwise it has 40.
  Grid.ColumnCount = (detected.driver == kEGA && detected.mode == 0) ? 80 : 40;

  RegisterBuiltInGraphics();
  gfx.InitGraph(detected.driver, detected.mode);

  Display.ScreenRight = gfx.MaxX();
  Display.ScreenBottom = gfx.MaxY();
  Display.MaxColour = gfx.MaxColour();
  gfx.SetBkColour(0);
  SelectProgramTextStyle();
  Display.TextCellHeight = gfx.TextHeight("W");
  Display.TextCellWidth = gfx.TextWidth("W");

  Display.BoxLeft = 10;
  // The prompt box takes the last four text lines, and its bottom is one line above the screen's
  // bottom.
  Display.BoxTop = Display.ScreenBottom - 4 * Display.TextCellHeight;
  Display.BoxRight = Display.ScreenRight;
  Display.BoxBottom = Display.ScreenBottom - Display.TextCellHeight;

  // The layout is fitted before the wipe, because any square the wipe clears is placed by that
  // layout.
  FitDotSizeToGrid();
  WipeGrid();

  Display.MouseInUse = MousePresent();
  if (Display.MouseInUse) {
    MouseShow();
    Pointer.MouseX = Pointer.MouseY = 0;
    MouseSetXRange(0, Display.ScreenRight);
    MouseSetYRange(0, Display.ScreenBottom);
    MouseSetPosition(0, 0);
  }
}

void FitDotSizeToGrid() {
  Grid.DotSize = 10;
  // The dot size steps down from 10 until the columns take less than 80% of the width and the rows
  // less than 90% of the drawing height, but never below 1. For 80 columns on a width of 639, the
  // limit is 511 and the dot size stops at 3, since 480 is under 511.
  const int column_limit = RoundHalfAway(0.8 * Display.ScreenRight);
  const int row_limit = RoundHalfAway(0.9 * DrawingHeight());
  while (2 * Grid.DotSize * Grid.ColumnCount >= column_limit && Grid.DotSize > 1) --Grid.DotSize;
  while (2 * Grid.DotSize * Grid.RowCount >= row_limit && Grid.DotSize > 1) --Grid.DotSize;
  FitGapsAndMark(4);
}

void FitGridToDotSize() {
  Grid.ColumnCount = 120;
  Grid.RowCount = 80;
  Grid.ColumnGap = 1;
  Grid.RowGap = 1;
  const int d2 = 2 * Grid.DotSize;
  while ((Grid.RowGap + d2) * Grid.RowCount > 0.9 * DrawingHeight() && Grid.RowCount > 1) --Grid.RowCount;
  while ((Grid.ColumnGap + d2) * Grid.ColumnCount > 0.9 * Display.ScreenRight && Grid.ColumnCount > 1)
    --Grid.ColumnCount;
  FitGapsAndMark(8);
}

int16_t CellCentreX(int column) {
  // Column values below 1 are placed as column 1. With a gap of 1 and a dot size of 3, column 2's
  // centre is at 1 + 3 + 7 = 11.
  return static_cast<int16_t>(Grid.ColumnGap + Grid.DotSize +
                              (std::max(column, 1) - 1) * (Grid.ColumnGap + 2 * Grid.DotSize));
}

int16_t CellCentreY(int row) {
  return static_cast<int16_t>(Grid.RowGap + Grid.DotSize + (std::max(row, 1) - 1) * (Grid.RowGap + 2 * Grid.DotSize));
}

void ClearCellSquare(int column, int row) {
  const int x = CellCentreX(column), y = CellCentreY(row), d = Grid.DotSize;
  ClearArea(x - d, y - d, x + d, y + d + 1);
}

void DrawCell(int column, int row) {
  raster::Raster& gfx = Gfx();
  const int x = CellCentreX(column), y = CellCentreY(row), d = Grid.DotSize;
  const GridCell& cell = Cell(column, row);

  bool pointer_hidden = false;
  if (Display.MouseInUse) {
    ReadPointer();
    // Nearness is measured as horizontal plus vertical distance in pixels.
    pointer_hidden = std::abs(x - Pointer.MouseX) + std::abs(y - Pointer.MouseY) < kPointerNear;
    if (pointer_hidden) MouseHide();
  }

  // Every dot is drawn on a clear square: the flood fill stops at any pixel of
  // the dot's colour, so a stripe of the pattern the dot had before (another
  // octave) would otherwise stay. The cursor mark goes with the square.
  ClearCellSquare(column, row);
  // If the star sits on this cell, its ink outside the square is put back as well.
  if (column == Grid.MarkedColumn && row == Grid.MarkedRow) RemoveMarkInk();

  // A negative note draws only the outline, in the outline colour.
  if (cell.note < 0) {
    gfx.SetColour(Grid.OutlineColour);
    DrawShapeOutline(x, y);
  } else {
    const int colour = NoteColour(cell.note);
    if (colour <= Display.MaxColour) gfx.SetColour(colour);
    const bool hidden_for_fill = Display.MouseInUse && !pointer_hidden;
    // The pointer is hidden here only if the nearness check did not already hide it, so it is
    // never hidden twice.
    if (hidden_for_fill) MouseHide();
    DrawShapeOutline(x, y);
    gfx.SetFillStyle(NoteFill(cell.note), colour);
    // The fill stops at pixels of the fill colour, so it relies on the outline having been drawn
    // in that colour.
    gfx.FloodFill(x, y, colour);
    if (hidden_for_fill) MouseShow();
  }

  // An unpainted template cell shows its label in colour 10, and its outline is then drawn again
  // in colour 0.
  if (cell.painted == 0 && cell.template_note >= 0) {
    gfx.SetTextStyle(raster::kSmallFont, raster::kHorizontal, 4);
    gfx.SetColour(10);
    gfx.OutTextXY(x - Grid.LabelShift, y - d, LabelText(cell.template_note));
    SelectProgramTextStyle();
    gfx.SetColour(0);
    DrawShapeOutline(x, y);
  }
  if (pointer_hidden) MouseShow();
}

void DrawCursor() {
  // With a mouse, no star is drawn, but the marked cell is still recorded below.
  if (!Display.MouseInUse) {
    raster::Raster& gfx = Gfx();
    const int x = CellCentreX(Grid.CursorColumn), y = CellCentreY(Grid.CursorRow), d = Grid.DotSize;
    gfx.SetColour(kMarkColour);
    if (d > 5) {
      gfx.SetTextStyle(raster::kSmallFont, raster::kHorizontal, 1);
      gfx.SetUserCharSize(Grid.MarkScale, 1, Grid.MarkScale, 1);
      const int left = x - RoundHalfAway(d / 2.0), top = y - RoundHalfAway(1.5 * d);
      // The star's ink may reach above the cell's square; remember what it covered there.
      // A star already on this cell is lifted first, or it would be remembered as the ground.
      if (Grid.CursorColumn == Grid.MarkedColumn && Grid.CursorRow == Grid.MarkedRow) RemoveMarkInk();
      // The screen under the star's box is saved before the star is drawn and compared afterwards,
      // to find the star's pixels.
      const int right = left + gfx.TextWidth("*") + 1, bottom = top + gfx.TextHeight("*") + 1;
      std::vector<int> before;
      for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px) before.push_back(gfx.GetPixel(px, py));
      gfx.OutTextXY(left, top, "*");
      // Only pixels that changed and lie outside the cell's square are kept. DrawCell's clearing
      // already removes the star's pixels inside the square.
      GridDisplay.MarkInk.clear();
      auto under = before.begin();
      for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px, ++under)
          if (gfx.GetPixel(px, py) != *under && !InsideSquare(px, py, x, y, d))
            GridDisplay.MarkInk.push_back({px, py, *under});
    } else {
      gfx.Circle(x, y, d);
    }
    SelectProgramTextStyle();
  }
  Grid.MarkedColumn = Grid.CursorColumn;
  Grid.MarkedRow = Grid.CursorRow;
}

void RedrawGrid() {
  // The loops use the cursor fields themselves as counters. Afterwards the cursor is reset to 1, 1
  // and drawn there.
  for (Grid.CursorRow = 1; Grid.CursorRow <= Grid.RowCount; ++Grid.CursorRow)
    for (Grid.CursorColumn = 1; Grid.CursorColumn <= Grid.ColumnCount; ++Grid.CursorColumn)
      DrawCell(Grid.CursorColumn, Grid.CursorRow);
  Grid.CursorColumn = 1;
  Grid.CursorRow = 1;
  DrawCursor();
}

void WipeGrid() {
  // Every stored cell is reset, including index 0 and cells beyond the current counts. A square is
  // cleared only for a painted cell within the counts, and only when ClearSquaresOnWipe is set.
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      GridCell& cell = Cell(column, row);
      if (GridDisplay.ClearSquaresOnWipe && column <= Grid.ColumnCount && row <= Grid.RowCount && cell.painted)
        ClearCellSquare(column, row);
      cell = GridCell{};
    }
  }
}

uint8_t MouseColumn(int x) {
  // Reverses CellCentreX. With a gap of 1 and a dot size of 3, x = 11 gives (11 + 3) / 7 = 2. With
  // x = 0 the result rounds to column 0, which is outside the grid.
  return static_cast<uint8_t>(RoundHalfAway(double(x + Grid.DotSize) / (Grid.ColumnGap + 2 * Grid.DotSize)));
}

uint8_t MouseRow(int y) {
  return static_cast<uint8_t>(RoundHalfAway(double(y + Grid.DotSize) / (Grid.RowGap + 2 * Grid.DotSize)));
}
