#include "toolkit/print_preview.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr int kPageWidthDots = 480;  // 8 inches at 60 dots an inch
constexpr int kPins = 8;
constexpr int kFeedUnitsPerPinRow = 3;  // feeds count 1/216 inch; the pins stand 1/72 inch apart
constexpr int kLineFeedUnits = 36;
constexpr int kCharacterDots = 6;

struct Dot {
  int x, row;
};

// Walks the stream as the printer would and gives the dots it strikes.
std::vector<Dot> StruckDots(const std::vector<uint8_t>& stream, int& width, int& rows) {
  std::vector<Dot> dots;
  int x = 0, feed = 0;
  width = kPageWidthDots;
  auto byte = [&](size_t i) { return i < stream.size() ? stream[i] : 0; };
  for (size_t i = 0; i < stream.size(); ++i) {
    const uint8_t b = stream[i];
    if (b == 27 && byte(i + 1) == 'K') {
      const size_t n = byte(i + 2) + 256u * byte(i + 3);
      const size_t first = i + 4, end = std::min(first + n, stream.size());
      for (size_t j = first; j < end; ++j, ++x)
        for (int pin = 0; pin < kPins; ++pin)
          if (stream[j] & (0x80 >> pin)) dots.push_back({x, feed / kFeedUnitsPerPinRow + pin});
      i = std::max(end, first) - 1;
    } else if (b == 27 && byte(i + 1) == 'J') {
      feed += byte(i + 2);
      i += 2;
    } else if (b == 27) {
      ++i;  // a command this page does not show
    } else if (b == 13) {
      x = 0;
    } else if (b == 10) {
      feed += kLineFeedUnits;
    } else if (b >= 32 && b < 127) {
      x += kCharacterDots;
    }
    width = std::max(width, x);
  }
  rows = feed / kFeedUnitsPerPinRow + kPins;
  return dots;
}

}  // namespace

RgbPicture PrintPreview(const std::vector<uint8_t>& stream) {
  RgbPicture page;
  const std::vector<Dot> dots = StruckDots(stream, page.width, page.height);
  page.rgb.assign(static_cast<size_t>(page.width) * page.height * 3, 0xFF);
  for (const Dot& dot : dots) {
    uint8_t* pixel = &page.rgb[(static_cast<size_t>(dot.row) * page.width + dot.x) * 3];
    std::fill(pixel, pixel + 3, 0);
  }
  return page;
}

int RunPrintPreview(const std::string& in_path, const std::string& out_path) {
  std::ifstream in(in_path, std::ios::binary);
  if (!in) {
    std::cerr << "plinkart: cannot read the printer stream " << in_path << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    WritePng(out_path, PrintPreview(stream));
  } catch (const std::runtime_error& e) {
    std::cerr << "plinkart: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
