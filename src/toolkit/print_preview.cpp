#include "toolkit/print_preview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/text_sink.h"

namespace {

constexpr int kPageWidthDots = 480;  // 8 inches at 60 dots an inch
constexpr int kDotsPerInch = 60;
constexpr int kPins = 8;
constexpr int kPinRowsPerInch = 72;
constexpr int kFeedUnitsPerPinRow = 3;  // feeds count 1/216 inch; the pins stand 1/72 inch apart
constexpr int kLineFeedUnits = 36;
constexpr int kCharacterDots = 6;
constexpr int kMostRows = kPreviewPageInches * kPinRowsPerInch;
constexpr int kMostDots = static_cast<int>(kPreviewPageWidthInches * kDotsPerInch);
// Far more than the largest page takes; a longer stream is not read to its end.
constexpr size_t kMostStreamBytes = 16 << 20;

// As a stream prints a number: six significant digits, no trailing zeros.
std::string Decimal(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// Walks the stream as the printer would, handing each dot it strikes to
// strike(x, row), and gives the page's extent; false when the head leaves the
// largest page.
template <typename Strike>
bool WalkStream(const std::vector<uint8_t>& stream, int& width, int& rows, Strike strike) {
  int x = 0, feed = 0;
  width = kPageWidthDots;
  auto byte = [&](size_t i) { return i < stream.size() ? stream[i] : 0; };
  for (size_t i = 0; i < stream.size(); ++i) {
    const uint8_t b = stream[i];
    if (b == 27 && byte(i + 1) == 'K') {
      const size_t n = byte(i + 2) + 256u * byte(i + 3);
      const size_t first = i + 4, end = std::min(first + n, stream.size());
      if (x + static_cast<int>(end - std::min(first, end)) > kMostDots) return false;
      for (size_t j = first; j < end; ++j, ++x)
        for (int pin = 0; pin < kPins; ++pin)
          if (stream[j] & (0x80 >> pin)) strike(x, feed / kFeedUnitsPerPinRow + pin);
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
    rows = feed / kFeedUnitsPerPinRow + kPins;
    if (width > kMostDots || rows > kMostRows) return false;
  }
  rows = feed / kFeedUnitsPerPinRow + kPins;
  return true;
}

// The whole input, or an empty optional with the reason; a stream longer than
// kMostStreamBytes is read only that far and one byte further.
std::optional<std::vector<uint8_t>> ReadStream(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) {
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> stream;
  ssize_t got = 1;
  if (S_ISDIR(status.st_mode)) {
    why = "it is a folder";
    got = -1;
  }
  uint8_t buffer[65536];
  while (got > 0 && stream.size() <= kMostStreamBytes) {
    got = read(fd, buffer, sizeof buffer);
    if (got > 0) stream.insert(stream.end(), buffer, buffer + got);
    else if (got < 0 && errno == EINTR) got = 1;
    else if (got < 0) why = std::strerror(errno);
  }
  close(fd);
  if (got < 0) return std::nullopt;
  return stream;
}

}  // namespace

std::optional<RgbPicture> PrintPreview(const std::vector<uint8_t>& stream) {
  RgbPicture page;
  if (stream.size() > kMostStreamBytes || !WalkStream(stream, page.width, page.height, [](int, int) {}))
    return std::nullopt;
  page.rgb.assign(static_cast<size_t>(page.width) * page.height * 3, 0xFF);
  int width, rows;
  WalkStream(stream, width, rows, [&page](int x, int row) {
    uint8_t* pixel = &page.rgb[(static_cast<size_t>(row) * page.width + x) * 3];
    std::fill(pixel, pixel + 3, 0);
  });
  return page;
}

int RunPrintPreview(const std::string& in_path, const std::string& out_path) {
  std::string why;
  const std::optional<std::vector<uint8_t>> stream = ReadStream(in_path, why);
  if (!stream) {
    Complain("cannot read the printer stream " + in_path + ": " + why);
    return 2;
  }
  const std::optional<RgbPicture> page = PrintPreview(*stream);
  if (!page) {
    Complain("the printer stream " + in_path + " runs off the page: a preview is at most " +
             std::to_string(kPreviewPageInches) + " inches long and " + Decimal(kPreviewPageWidthInches) +
             " inches wide");
    return 1;
  }
  try {
    WritePng(out_path, *page);
  } catch (const std::runtime_error& e) {
    Complain(e.what());
    return 1;
  }
  return 0;
}
