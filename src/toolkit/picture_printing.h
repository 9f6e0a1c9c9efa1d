// Printing a rectangle of the screen on an 8-pin dot-matrix printer in its
// single-density bit-image mode (ESC K). The picture comes out a quarter turn
// round: each printed line is a band of eight screen columns, and along a line
// the screen rows run from the bottom of the picture to its top.
#pragma once

#include <cstdint>
#include <vector>

enum PrintMode : int {
  kPlainPrint = 0,  // every coloured pixel prints a dot
  kGreyPrint = 1,   // a coloured pixel prints with a chance that depends on its colour
};

// The bytes that print the rectangle (corners included); none when left > right.
std::vector<uint8_t> PrintBytes(PrintMode mode, int left, int top, int right, int bottom);

// Sends them to the printer. False when the printer could not take them
// (Printer().Error() says why); nothing else is changed then.
bool PrintPicture(PrintMode mode, int left, int top, int right, int bottom);
