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
  const std::vector<uint8_t> stream = {27, 75, 2, 0, 0x80, 0x01, 32, 32, 27, 75, 1, 0, 0x10, 13, 27, 74, 24,
                                       27, 75, 1, 0, 0xFF, 13, 27, 74, 24};
  const RgbPicture page = PrintPreview(stream);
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
  const RgbPicture page = PrintPreview(stream);
  EXPECT_EQ(page.width, 500);
  EXPECT_EQ(Dots(page), 500 + 8);
}

}  // namespace
