#include "toolkit/print_preview.h"

#include <gtest/gtest.h>

namespace {

bool Dot(const RgbPicture& page, int x, int y) { return page.rgb[(static_cast<size_t>(y) * page.width + x) * 3] == 0; }

int Dots(const RgbPicture& page) {
  int dots = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) dots += Dot(page, x, y);
  return dots;
}

// Bit 7 is the top pin; a carriage return and ESC J 24 start the next line
// eight pin rows down; blanks move the head without a dot.
TEST(PrintPreview, DotsWhereThePinsStrike) {
  const std::vector<uint8_t> stream = {27, 75, 2,  0,  0x80, 0x01, 32, 32, 27,   75, 1,  0,  0x10,
                                       13, 27, 74, 24, 27,   75,   1,  0,  0xFF, 13, 27, 74, 24};
  const RgbPicture page = PrintPreview(stream).value();
  EXPECT_EQ(page.width, 480) << "a page eight inches wide";
  EXPECT_EQ(page.height, 24);
  EXPECT_TRUE(Dot(page, 0, 0));
  EXPECT_TRUE(Dot(page, 1, 7));
  EXPECT_TRUE(Dot(page, 14, 3)) << "two blanks of six dots each after the first two columns";
  for (int pin = 0; pin < 8; ++pin) EXPECT_TRUE(Dot(page, 0, 8 + pin));
  EXPECT_EQ(Dots(page), 11);
}

TEST(PrintPreview, WideAndCutShortRuns) {
  std::vector<uint8_t> stream = {27, 75, 0xF4, 1};  // 500 columns
  stream.insert(stream.end(), 500, 0x01);
  stream.insert(stream.end(), {13, 27, 74, 24, 27, 75, 10, 0, 0xFF});  // 10 announced, 1 sent
  const RgbPicture page = PrintPreview(stream).value();
  EXPECT_EQ(page.width, 500);
  EXPECT_EQ(Dots(page), 500 + 8);
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& bytes, int times) {
  std::vector<uint8_t> stream;
  for (int i = 0; i < times; ++i) stream.insert(stream.end(), bytes.begin(), bytes.end());
  return stream;
}

std::vector<uint8_t> BitImage(int columns) {
  std::vector<uint8_t> stream = {27, 75, static_cast<uint8_t>(columns % 256), static_cast<uint8_t>(columns / 256)};
  stream.insert(stream.end(), columns, 0x81);
  return stream;
}

// The page ends where the paper does: 22 inches of feeds and 13.6 inches of
// travel are shown, a little more is refused, and so is a stream that would
// ask for gigabytes (900 KB of line feeds).
TEST(PrintPreview, NothingPastTheLargestPage) {
  const struct {
    const char* what;
    std::vector<uint8_t> stream;
    bool shown;
  } kCases[] = {
      {"131 line feeds", std::vector<uint8_t>(131, 10), true},
      {"132 line feeds", std::vector<uint8_t>(132, 10), false},
      {"900 KB of line feeds", std::vector<uint8_t>(900 * 1024, 10), false},
      {"ESC J 255, 18 times", Repeated({27, 74, 255}, 18), true},
      {"ESC J 255, 19 times", Repeated({27, 74, 255}, 19), false},
      {"136 characters", std::vector<uint8_t>(136, 'x'), true},
      {"137 characters", std::vector<uint8_t>(137, 'x'), false},
      {"a bit image of 816 columns", BitImage(816), true},
      {"a bit image of 817 columns", BitImage(817), false},
      {"65535 columns announced, three sent", {27, 75, 255, 255, 1, 2, 3}, true},
  };
  for (const auto& c : kCases) {
    const std::optional<RgbPicture> page = PrintPreview(c.stream);
    EXPECT_EQ(page.has_value(), c.shown) << c.what;
    if (page) { EXPECT_LE(static_cast<size_t>(page->width) * page->height, 816u * 1584u) << c.what; }
  }
}

}  // namespace
