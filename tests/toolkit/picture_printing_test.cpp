#include "toolkit/picture_printing.h"

#include <gtest/gtest.h>

#include "grid/grid_display.h"
#include "platform/machine.h"
#include "platform/pc/printer_port.h"
#include "test_support.h"
#include "toolkit/random.h"
#include "toolkit/toolkit_settings.h"

namespace {

// One printed line of the stream, taken apart by the printer's rules.
struct PrintedLine {
  std::vector<uint8_t> columns;  // the bit-image bytes, in the order sent
  bool blanks = false;
};

// Splits a stream into its lines; fails the test at the first byte that breaks the form.
std::vector<PrintedLine> Lines(const std::vector<uint8_t>& bytes) {
  std::vector<PrintedLine> lines;
  size_t i = 0;
  auto take = [&](std::initializer_list<uint8_t> expected) {
    for (uint8_t b : expected) {
      EXPECT_LT(i, bytes.size());
      EXPECT_EQ(i < bytes.size() ? bytes[i] : -1, b) << "byte " << i;
      ++i;
    }
  };
  while (i < bytes.size() && !::testing::Test::HasFailure()) {
    PrintedLine line;
    take({27, 75});
    if (i + 2 > bytes.size()) break;
    const size_t n = bytes[i] + 256u * bytes[i + 1];
    i += 2;
    line.columns.assign(bytes.begin() + i, bytes.begin() + std::min(i + n, bytes.size()));
    i += n;
    line.blanks = i < bytes.size() && bytes[i] == ' ';
    if (line.blanks) take({32, 32, 32, 32});
    take({13, 27, 74, 24});
    lines.push_back(line);
  }
  return lines;
}

struct Printing : ::testing::Test {
  ScratchFolder folder;
  HeadlessMachine machine;
  void SetUp() override {
    InitToolkit("PLINKA");
    StartGraphics();
    Gfx().ClearDevice();
    Printer().Use("printout.prn");
  }
  void TearDown() override { Printer().Use("plinka.prn"); }
};

// Bands of eight columns from the left; in each, the rows from the bottom up to
// the topmost coloured pixel, bit 7 the band's left column.
TEST_F(Printing, KnownDrawing) {
  Gfx().PutPixel(0, 99, 1);    // band 1, bottom row, leftmost column
  Gfx().PutPixel(7, 50, 15);   // band 1, its topmost coloured pixel, rightmost column
  Gfx().PutPixel(9, 20, 0);    // band 2: colour 0 never prints
  Gfx().PutPixel(17, 40, 3);   // band 3
  Gfx().PutPixel(23, 60, 12);  // band 3 reaches beyond the rectangle's right edge
  Gfx().PutPixel(5, 120, 4);   // below the rectangle: not printed
  const auto lines = Lines(PrintBytes(kPlainPrint, 0, 30, 20, 99));
  ASSERT_EQ(lines.size(), 3u);

  ASSERT_EQ(lines[0].columns.size(), 50u);
  EXPECT_EQ(lines[0].columns.front(), 0x80);
  EXPECT_EQ(lines[0].columns.back(), 0x01);
  EXPECT_EQ(std::count(lines[0].columns.begin(), lines[0].columns.end(), 0), 48);

  // No coloured pixel: rows 99 down to 0, those above the rectangle included, all 0.
  EXPECT_EQ(lines[1].columns, std::vector<uint8_t>(100, 0));

  ASSERT_EQ(lines[2].columns.size(), 60u);
  EXPECT_EQ(lines[2].columns[99 - 60], 0x01);
  EXPECT_EQ(lines[2].columns[99 - 40], 0x40);

  for (const auto& line : lines) EXPECT_TRUE(line.blanks) << "runs shorter than 447 columns";
}

TEST_F(Printing, LongRunsAndTheRightEdgeOfTheScreen) {
  Gfx().PutPixel(0, 0, 2);
  Gfx().PutPixel(639, 5, 2);
  const std::vector<uint8_t> bytes = PrintBytes(kPlainPrint, 0, 0, 7, 479);
  EXPECT_EQ(bytes[2], 224);  // n = 480
  EXPECT_EQ(bytes[3], 1);
  EXPECT_FALSE(Lines(bytes)[0].blanks);

  const auto edge = Lines(PrintBytes(kPlainPrint, 636, 0, 639, 10));
  ASSERT_EQ(edge.size(), 1u);
  ASSERT_EQ(edge[0].columns.size(), 6u);
  EXPECT_EQ(edge[0].columns.back(), 0x10) << "column 639 is the band's fourth; 640..643 lie off the screen";

  // 447 columns of a 480-row screen take the four blanks no more.
  EXPECT_TRUE(Lines(PrintBytes(kPlainPrint, 8, 0, 8, 445))[0].blanks);
  EXPECT_FALSE(Lines(PrintBytes(kPlainPrint, 8, 0, 8, 446))[0].blanks);
}

TEST_F(Printing, LeftBeyondRightSendsNothing) {
  Gfx().PutPixel(10, 10, 15);
  EXPECT_TRUE(PrintBytes(kPlainPrint, 11, 0, 10, 20).empty());
  EXPECT_TRUE(PrintPicture(kPlainPrint, 11, 0, 10, 20));
  EXPECT_FALSE(std::filesystem::exists("printout.prn")) << "the printer is not even opened";
}

// Grey: each coloured pixel prints with its colour's chance; the run still
// reaches up to the topmost coloured pixel, printed or not.
TEST_F(Printing, GreyModePrintsShades) {
  Randomize(7);
  auto fill = [](int left, int colour) {
    Gfx().SetColour(colour);
    Gfx().SetFillStyle(raster::kSolidFill, colour);
    Gfx().FillPoly({{left, 100}, {left + 7, 100}, {left + 7, 299}, {left, 299}});
  };
  fill(0, 9);                  // 15 %
  fill(8, 15);                 // 100 %
  Gfx().PutPixel(16, 10, 11);  // 5 %
  const auto lines = Lines(PrintBytes(kGreyPrint, 0, 0, 23, 299));
  ASSERT_EQ(lines.size(), 3u);
  int dots = 0;
  for (uint8_t b : lines[0].columns) dots += __builtin_popcount(b);
  EXPECT_NEAR(dots / 1600.0, 0.15, 0.03);
  EXPECT_EQ(std::count(lines[1].columns.begin(), lines[1].columns.begin() + 200, 0xFF), 200);
  EXPECT_EQ(lines[2].columns.size(), 290u);
}

TEST_F(Printing, PagesAreAppendedAndAFailedPrinterIsReported) {
  Gfx().PutPixel(3, 3, 5);
  const std::vector<uint8_t> page = PrintBytes(kPlainPrint, 0, 0, 15, 9);
  ASSERT_TRUE(PrintPicture(kPlainPrint, 0, 0, 15, 9));
  ASSERT_TRUE(PrintPicture(kPlainPrint, 0, 0, 15, 9));
  std::string twice(page.begin(), page.end());
  twice += twice;
  EXPECT_EQ(ReadFileText("printout.prn"), twice);

  Printer().Use("no/such/folder/printout.prn");
  EXPECT_FALSE(PrintPicture(kPlainPrint, 0, 0, 15, 9));
  EXPECT_EQ(Printer().Error(), "No such file or directory");
  std::filesystem::create_directories("no/such/folder");
  EXPECT_TRUE(PrintPicture(kPlainPrint, 0, 0, 15, 9)) << "the next page tries again";
}

}  // namespace
