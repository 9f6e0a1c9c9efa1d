// The screen as every helper knows it once graphics have started: its extent
// and colours, the program's text style and its cell, the prompt strip, and
// whether a mouse is in use. The grid display fills these in; prompts, help
// and settings read them.
#pragma once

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
};

extern DisplayState Display;

// The default font, horizontal, size 1: the style of prompts, legends, help and
// the status line. Whoever selects another style selects this one again after it.
void SelectProgramTextStyle();
