/*
 * Turns a screen rectangle into an 8-pin printer stream, one bit-image line for each band of eight
 * columns. Each band is read from its bottom row to its top, one byte per row with the leftmost
 * column in the top bit. Only the rows from the bottom up to the topmost coloured pixel are sent,
 * and grey mode thins the dots by a random chance that depends on the colour.
 */
#include "toolkit/picture_printing.h"

#include <algorithm>
#include <array>

#include "platform/machine.h"
#include "platform/pc/printer_port.h"
#include "toolkit/random.h"
#include "toolkit/toolkit_settings.h"

namespace {

constexpr int kBandWidth = 8;
constexpr uint8_t kCarriageReturn = 13;
constexpr int kBlanksMargin = 32;

// Grey mode: the chance in percent that a pixel of each colour prints a dot.
constexpr std::array<int, 16> kGreyPercent = {0, 70, 75, 55, 65, 60, 80, 50, 90, 15, 20, 5, 25, 30, 10, 100};

bool PrintsDot(PrintMode mode, int colour) {
  if (mode == kPlainPrint) return true;
  // The colour is masked to 0..15, so the table is never read out of range.
  return Random(100) < kGreyPercent[static_cast<size_t>(colour) & 15];
}

}  // namespace

std::vector<uint8_t> PrintBytes(PrintMode mode, int left, int top, int right, int bottom) {
  const raster::Raster& gfx = Gfx();
  const int max_x = gfx.MaxX(), max_y = gfx.MaxY();
  std::vector<uint8_t> bytes;
  // One byte a screen row, 0 to the bottom of the rectangle.
  std::vector<uint8_t> column_bytes(static_cast<size_t>(std::max(bottom, max_y) + 1));
  for (int x = left; x <= right; x += kBandWidth) {
    std::fill(column_bytes.begin(), column_bytes.end(), 0);
    int last_row = 0;
    for (int y = bottom; y >= top; --y) {
      uint8_t b = 0;
      for (int i = 0; i < kBandWidth; ++i) {
        // Columns past the screen's right edge count as background, so a last band narrower than
        // eight prints blank there.
        const int colour = x + i <= max_x ? gfx.GetPixel(x + i, y) : 0;
        if (colour <= 0) continue;
        // 128 >> i puts column x in the top bit and column x+7 in the bottom one; for example,
        // coloured pixels at i=0 and i=2 give 128+32=160.
        if (PrintsDot(mode, colour)) b = static_cast<uint8_t>(b + (128 >> i));
        // last_row notes every coloured pixel, even one that grey mode leaves without a dot, so
        // the length of a line does not depend on the random draws.
        last_row = y;
      }
      if (y >= 0) column_bytes[static_cast<size_t>(y)] = b;
    }
    // n counts the rows from the bottom up to the topmost coloured one; for example, bottom 199
    // and topmost row 150 give n 50, sent as the low byte 50 and then the high byte 0.
    const int n = bottom - last_row + 1;
    bytes.insert(bytes.end(), Settings.BitImageStart.begin(), Settings.BitImageStart.end());
    bytes.push_back(static_cast<uint8_t>(n % 256));
    bytes.push_back(static_cast<uint8_t>(n / 256));
    for (int y = bottom; y >= last_row; --y) bytes.push_back(column_bytes[static_cast<size_t>(y)]);
    // Four spaces are added when the line is much shorter than the screen is high.
    if (max_y - kBlanksMargin > n) bytes.insert(bytes.end(), 4, ' ');
    bytes.push_back(kCarriageReturn);
    bytes.insert(bytes.end(), Settings.LineEnd.begin(), Settings.LineEnd.end());
  }
  return bytes;
}

bool PrintPicture(PrintMode mode, int left, int top, int right, int bottom) {
  const std::vector<uint8_t> bytes = PrintBytes(mode, left, top, right, bottom);
  // An empty stream counts as printed, and the printer is never touched.
  return bytes.empty() || Printer().Send(bytes);
}
