// The song grid on the screen: graphics start-up, fitting the grid to the
// screen, and the drawing of cells, the cursor mark and the whole grid.
#pragma once

#include <cstdint>
#include <vector>

// A pixel of the cursor mark outside its cell, and the colour it covered.
struct MarkPixel {
  int x, y, under;
};

struct DisplayState {
  int ScreenRight = 0;
  int ScreenBottom = 0;
  int MaxColour = 15;
  int TextCellWidth = 8;
  int TextCellHeight = 8;
  // The prompt strip; the grid is fitted into the screen above BoxTop.
  int BoxLeft = 10;
  int BoxTop = 0;
  int BoxRight = 0;
  int BoxBottom = 0;
  bool MouseInUse = false;
  bool ClearSquaresOnWipe = false;
  std::vector<MarkPixel> MarkInk;
};

extern DisplayState Display;

extern const char* const kAdapterRefusal;

void StartGraphics();
// The default font, horizontal, size 1: the style of prompts, legends and the status line.
void SelectProgramTextStyle();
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
