// How a printed page would look: an 8-pin printer's byte stream drawn as dots
// on white paper, so a print can be seen without a dot-matrix printer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/png_file.h"

// The largest page shown: two 11-inch sheets of fanfold paper (two prints of
// the whole screen), on a wide-carriage printer's 13.6 inches.
constexpr int kPreviewPageInches = 22;
constexpr double kPreviewPageWidthInches = 13.6;

// One pixel a dot: across, the bit-image columns (ESC K, 1/60 inch each);
// down, the pin rows (1/72 inch each). Carriage return, ESC J n (n/216 inch),
// line feed (1/6 inch) and characters (1/10 inch, drawn blank) move the head.
// Nothing when the stream runs off the largest page.
std::optional<RgbPicture> PrintPreview(const std::vector<uint8_t>& stream);

// Reads the stream from in_path and writes the page to out_path as a PNG.
// Gives the exit code, with one line on standard error when it is not 0:
// 1 for a stream past the largest page or a page not written, 2 for an input
// that cannot be read.
int RunPrintPreview(const std::string& in_path, const std::string& out_path);
