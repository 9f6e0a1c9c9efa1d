// The song grid on the screen: graphics start-up, fitting the grid to the
// screen, and the drawing of cells, the cursor mark and the whole grid. Labels
// and the mark are drawn in styles of their own; each of these functions leaves
// the program's text style selected again, as prompts expect it.
#pragma once

#include <cstdint>
#include <vector>

// A pixel of the cursor mark outside its cell, and the colour it covered.
struct MarkPixel {
  int x, y, under;
};

struct GridDisplayState {
  bool ClearSquaresOnWipe = false;
  std::vector<MarkPixel> MarkInk;
};

extern GridDisplayState GridDisplay;

extern const char* const kAdapterRefusal;

// Starts graphics and fills in the screen's values (toolkit/display.h) and the fitted grid.
void StartGraphics();
void FitDotSizeToGrid();
void FitGridToDotSize();
int16_t CellCentreX(int column);
int16_t CellCentreY(int row);
void ClearCellSquare(int column, int row);
void DrawCell(int column, int row);
void DrawCursor();
void RedrawGrid();
// Empties every cell; a set ClearSquaresOnWipe also blanks the painted ones on screen.
void WipeGrid();
uint8_t MouseColumn(int x);
uint8_t MouseRow(int y);
