/*
 * Exercises the software screen Raster: detecting and entering modes, lines, rectangles and
 * circles, flood fill with its patterns, polygons, images, bitmap and stroked text, the palette
 * and its RGB view, and driver and font registration. Most checks draw, then read pixels back
 * either as counts or as text pictures built by Art and compared with Rows. The fixture enters VGA
 * mode 2 (640 x 480) before each test, and a drawing depends on that screen being active. Without
 * it, every call is expected to do nothing.
 */
#include "platform/raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace raster;

// A screen area as text, one line per row: '.' for colour 0, else the colour in hex.
std::string Art(const Raster& screen, int left, int top, int right, int bottom) {
  // Each row of the picture is right - left + 1 characters plus a newline, so an area 21 pixels
  // wide gives rows 22 characters apart.
  std::string art;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int colour = screen.GetPixel(x, y);
      // The colour indexes a hex digit, which assumes colour numbers 0 to 15.
      art += colour ? "0123456789ABCDEF"[colour] : '.';
    }
    art += '\n';
  }
  return art;
}

// Builds the expected picture in Art's format, each row ending in its own newline, so the two
// strings compare equal.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string art;
  for (const char* row : rows) art += std::string(row) + '\n';
  return art;
}

// Pixels() holds one colour number per pixel, so the total over all colours is width times height,
// such as 640 * 350.
int Count(const Raster& screen, int colour) {
  int count = 0;
  for (const uint8_t pixel : screen.Pixels()) count += pixel == colour;
  return count;
}

// A fresh 640 x 480 screen for each test, drawing in colour 15 on 0 until the test changes it.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.InitGraph(kVGA, 2); }
  Raster screen;
};

// Modes

TEST(RasterModes, DetectionGivesEachAdapterA16ColourModeOfItsOwnSize) {
  // clang-format off
  struct Case { AdapterAnswer answer; int driver, mode, width, height; };
  // clang-format on
  const Case cases[] = {
      {{kVGA, false}, kVGA, 2, 640, 480},       {{kEGA, false}, kEGA, 1, 640, 350},
      {{kEGA, true}, kEGA, 0, 640, 200},        {{kEGA64, false}, kEGA64, 1, 640, 350},
      {{kCGA, false}, kCGA, 4, 640, 200},       {{kMCGA, false}, kMCGA, 5, 640, 480},
      {{kATT400, false}, kATT400, 5, 640, 400}, {{kIBM8514, false}, kIBM8514, 1, 1024, 768},
      {{kPC3270, false}, kPC3270, 0, 720, 350},
  };
  // Each adapter must land on a mode of its own size with 16 colours: MaxColour is 15 and MaxX and
  // MaxY are one less than the size. The same EGA answer gives mode 0 at 640 x 200 instead of mode
  // 1 when its flag is true.
  for (const Case& c : cases) {
    SCOPED_TRACE("adapter " + std::to_string(c.answer.adapter));
    const Detected detected = DetectGraph(c.answer);
    EXPECT_EQ(detected.driver, c.driver);
    EXPECT_EQ(detected.mode, c.mode);
    Raster screen;
    screen.InitGraph(detected.driver, detected.mode);
    EXPECT_EQ(screen.GraphResult(), kOk);
    EXPECT_TRUE(screen.Active());
    EXPECT_EQ(screen.Width(), c.width);
    EXPECT_EQ(screen.Height(), c.height);
    EXPECT_EQ(screen.MaxX(), c.width - 1);
    EXPECT_EQ(screen.MaxY(), c.height - 1);
    EXPECT_EQ(screen.MaxColour(), 15);
  }
}

// Monochrome adapters come back as their own driver number; no adapter and the unknown answer -1
// both give driver 0.
TEST(RasterModes, DetectionReportsMonochromeAdaptersAndNone) {
  // The program refuses these itself, so it must see them as they are.
  EXPECT_EQ(DetectGraph({kEGAMono, false}).driver, kEGAMono);
  EXPECT_EQ(DetectGraph({kHercMono, false}).driver, kHercMono);
  EXPECT_EQ(DetectGraph({kNoAdapter, false}).driver, 0);
  EXPECT_EQ(DetectGraph({-1, false}).driver, 0);
}

TEST(RasterModes, EnteringAModeStartsAfresh) {
  Raster screen;
  screen.InitGraph(kVGA, 2);
  screen.PutPixel(3, 3, 7);
  screen.SetColour(3);
  screen.SetBkColour(2);
  screen.SetFillStyle(kLineFill, 2);
  screen.SetTextStyle(kSmallFont, kHorizontal, 4);
  screen.SetUserCharSize(3, 1, 3, 1);
  screen.MoveTo(5, 6);
  screen.SetPaletteEntry(1, 9);

  // A second InitGraph on an active screen resets every setting made above: pixels, colours, text
  // style, position and palette.
  screen.InitGraph(kEGA, 1);
  EXPECT_EQ(screen.Width(), 640);
  EXPECT_EQ(screen.Height(), 350);
  EXPECT_EQ(Count(screen, 0), 640 * 350);
  EXPECT_EQ(screen.GetColour(), 15);
  EXPECT_EQ(screen.GetBkColour(), 0);
  const TextStyle style = screen.GetTextStyle();
  EXPECT_EQ(style.font, kDefaultFont);
  EXPECT_EQ(style.direction, kHorizontal);
  EXPECT_EQ(style.size, 1);
  EXPECT_EQ(screen.GetX(), 0);
  EXPECT_EQ(screen.GetY(), 0);
  EXPECT_EQ(screen.GetPalette(), DefaultPalette());
  // Border colour 1 appears nowhere, so the fill covers all 640 * 350 pixels; their being 15 shows
  // the line fill in colour 2 was reset to solid in the drawing colour.
  screen.FloodFill(10, 10, 1);  // solid in colour 15
  EXPECT_EQ(Count(screen, 15), 640 * 350);
}

TEST(RasterModes, AModeThatDoesNotExistIsRefused) {
  Raster screen;
  screen.InitGraph(kVGA, 7);
  EXPECT_EQ(screen.GraphResult(), kInvalidMode);
  // An invalid driver also leaves the screen inactive with width 0, checked next.
  EXPECT_EQ(screen.GraphResult(), kOk);  // reading the code resets it
  screen.InitGraph(42, 0);
  EXPECT_EQ(screen.GraphResult(), kInvalidDriver);
  EXPECT_FALSE(screen.Active());
  EXPECT_EQ(screen.Width(), 0);
}

// The same calls are run both before any mode and after CloseGraph; in each case drawing changes
// nothing, GetPixel reads 0 and MaxX is width - 1, that is -1.
TEST(RasterModes, EverythingIsSafeWithoutAScreen) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "after CloseGraph" : "before InitGraph");
    Raster screen;
    if (closed) {
      screen.InitGraph(kVGA, 2);
      screen.CloseGraph();
    }
    EXPECT_FALSE(screen.Active());
    EXPECT_EQ(screen.Width(), 0);
    EXPECT_EQ(screen.MaxX(), -1);
    screen.ClearDevice();
    screen.PutPixel(0, 0, 4);
    screen.Line(-5, -5, 50, 50);
    screen.Rectangle(0, 0, 10, 10);
    screen.Circle(5, 5, 3);
    screen.FloodFill(0, 0, 4);
    screen.FillPoly({{0, 0}, {10, 0}, {10, 10}});
    screen.PutImage(0, 0, screen.GetImage(0, 0, 3, 3));
    screen.OutTextXY(0, 0, "Plinkart");
    screen.SetTextStyle(kSmallFont, kHorizontal, 4);
    screen.OutTextXY(0, 0, "Plinkart");
    EXPECT_EQ(screen.GetPixel(0, 0), 0);
    EXPECT_TRUE(screen.Pixels().empty());
    EXPECT_TRUE(screen.ToRgb().empty());
  }
}

// Lines, rectangles and circles

TEST_F(RasterTest, LinesDrawBothEndsAndTheStepsBetween) {
  screen.SetColour(5);
  // Both end points are drawn: from (0,0) to (5,2) two pixels a row, as the picture's first three
  // rows show.
  screen.Line(0, 0, 5, 2);  // shallow
  // Drawn from (9,4) up to (7,0), one pixel a row, so the order of the end points does not matter.
  screen.Line(9, 4, 7, 0);  // steep, drawn upwards
  screen.Line(3, 4, 3, 4);  // a single point
  EXPECT_EQ(Art(screen, 0, 0, 10, 5), Rows({
                                          "55.....5...",
                                          "..55...5...",
                                          "....55..5..",
                                          "........5..",
                                          "...5.....5.",
                                          "...........",
                                      }));
}

// Only the visible parts count: x 0 to 2 of the first line, 637 to 639 of the second and the whole
// of row 5 for the third, 3 + 3 + 640.
TEST_F(RasterTest, LinesAreClippedToTheScreen) {
  screen.SetColour(2);
  screen.Line(-3, 1, 2, 1);
  screen.Line(637, 479, 700, 479);
  screen.Line(-100000, 5, 100000, 5);
  EXPECT_EQ(Art(screen, 0, 0, 3, 1), Rows({"....", "222."}));
  EXPECT_EQ(Art(screen, 636, 479, 639, 479), Rows({".222"}));
  EXPECT_EQ(Count(screen, 2), 3 + 3 + 640);
}

TEST_F(RasterTest, RectangleOutlinesIncludeBothCorners) {
  screen.SetColour(2);
  // The corners given in reverse order draw the same outline as (1,1) to (5,3), with both corners
  // inside it.
  screen.Rectangle(5, 3, 1, 1);  // corners in either order
  EXPECT_EQ(Art(screen, 0, 0, 6, 4), Rows({
                                         ".......",
                                         ".22222.",
                                         ".2...2.",
                                         ".22222.",
                                         ".......",
                                     }));
}

TEST_F(RasterTest, SmallCircleIsRound) {
  screen.SetColour(12);
  screen.Circle(3, 3, 3);
  EXPECT_EQ(Art(screen, 0, 0, 6, 6), Rows({
                                         "..CCC..",
                                         ".C...C.",
                                         "C.....C",
                                         "C.....C",
                                         "C.....C",
                                         ".C...C.",
                                         "..CCC..",
                                     }));
}

// Radii from 1 to 200 at the screen's centre, in default colour 15 because no colour is set.
TEST_F(RasterTest, CirclesOnASquarePixelScreenAreTrueCircles) {
  for (const int radius : {1, 2, 6, 13, 40, 200}) {
    SCOPED_TRACE("radius " + std::to_string(radius));
    screen.ClearDevice();
    screen.Circle(320, 240, radius);
    int drawn = 0;
    for (int y = 240 - radius - 1; y <= 240 + radius + 1; ++y)
      for (int x = 320 - radius - 1; x <= 320 + radius + 1; ++x) {
        if (!screen.GetPixel(x, y)) continue;
        ++drawn;
        const int dx = x - 320, dy = y - 240;
        // Each drawn pixel lies within 0.75 of the radius and has its mirror images across both
        // axes and the diagonal drawn too.
        EXPECT_LT(std::abs(std::hypot(dx, dy) - radius), 0.75) << x << "," << y;
        // the same circle mirrored about both axes and the diagonal
        EXPECT_EQ(screen.GetPixel(320 - dx, 240 + dy), 15);
        EXPECT_EQ(screen.GetPixel(320 + dx, 240 - dy), 15);
        EXPECT_EQ(screen.GetPixel(320 + dy, 240 + dx), 15);
      }
    // Every pixel on the screen was found inside the box one pixel wider than the circle, so
    // nothing is drawn anywhere else.
    EXPECT_EQ(drawn, Count(screen, 15));
    for (const auto& [x, y] : {std::pair{320 + radius, 240}, std::pair{320 - radius, 240}, std::pair{320, 240 + radius},
                               std::pair{320, 240 - radius}})
      EXPECT_EQ(screen.GetPixel(x, y), 15) << x << "," << y;
  }
}

// On 640 x 350 and 640 x 200 the circle is an ellipse whose width keeps the radius.
TEST(RasterCircles, OnWideScreensTheHeightIsScaledByThePixelAspect) {
  struct Case {
    int mode, height, y_radius;
  };
  // radius 10: 10 * height * 4 / (640 * 3), rounded
  for (const Case& c : {Case{1, 350, 7}, Case{0, 200, 4}}) {
    SCOPED_TRACE("640 x " + std::to_string(c.height));
    Raster screen;
    screen.InitGraph(kEGA, c.mode);
    screen.Circle(100, 100, 10);
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (screen.GetPixel(x, y)) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
          // 200 - x and 200 - y mirror about the centre (100,100).
          EXPECT_EQ(screen.GetPixel(200 - x, y), 15);  // mirrored left to right
          EXPECT_EQ(screen.GetPixel(x, 200 - y), 15);  // and top to bottom
        }
    EXPECT_EQ(left, 90);
    EXPECT_EQ(right, 110);
    EXPECT_EQ(top, 100 - c.y_radius);
    EXPECT_EQ(bottom, 100 + c.y_radius);
    EXPECT_EQ(screen.GetPixel(90, 100), 15);
    EXPECT_EQ(screen.GetPixel(100, 100 - c.y_radius), 15);
  }
}

// Flood fill

TEST(RasterFill, FillStaysInsideACircleOfItsOwnColour) {
  // Square pixels on VGA mode 2 and the squeezed circle on EGA mode 1 at 640 x 350.
  for (const int mode : {2, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Raster screen;
    screen.InitGraph(mode == 2 ? kVGA : kEGA, mode);
    screen.SetColour(4);
    screen.Circle(50, 50, 6);
    const std::string outline = Art(screen, 40, 40, 60, 60);
    screen.SetFillStyle(kSolidFill, 4);
    screen.FloodFill(50, 50, 4);
    const std::string filled = Art(screen, 40, 40, 60, 60);
    EXPECT_EQ(Count(screen, 4), std::count(filled.begin(), filled.end(), '4')) << filled;
    // every row is filled from its left outline pixel to its right one, nothing outside
    for (size_t row = 0; row < 21; ++row) {
      // Rows are 22 characters apart because each picture row of 21 pixels ends with a newline.
      const std::string line = outline.substr(row * 22, 21), fill = filled.substr(row * 22, 21);
      const size_t first = line.find('4'), last = line.rfind('4');
      if (first == std::string::npos) {
        EXPECT_EQ(fill, std::string(21, '.'));
        continue;
      }
      // The filled row must be 4 from the first outline pixel to the last and blank outside them.
      EXPECT_EQ(fill, std::string(first, '.') + std::string(last - first + 1, '4') + std::string(20 - last, '.'));
    }
  }
}

// The seed (15,5) lies above the diagonal. The rectangle's inside has x and y from 1 to 19, and
// the pixels with x > y number 18 + 17 + ... + 1 = 19 * 18 / 2. Pixels below the diagonal must
// stay 0.
TEST_F(RasterTest, FillIsFourConnected) {
  // A diagonal line is a wall: a fill may not slip between its pixels.
  screen.SetColour(4);
  screen.Rectangle(0, 0, 20, 20);
  screen.Line(0, 0, 20, 20);
  screen.SetFillStyle(kSolidFill, 9);
  screen.FloodFill(15, 5, 4);
  EXPECT_EQ(screen.GetPixel(15, 5), 9);
  EXPECT_EQ(screen.GetPixel(19, 18), 9);
  EXPECT_EQ(screen.GetPixel(5, 15), 0);
  EXPECT_EQ(screen.GetPixel(1, 2), 0);
  EXPECT_EQ(Count(screen, 9), 19 * 18 / 2);
}

// A seed already on the border colour, or off the screen on either side, leaves each pixel as it
// was.
TEST_F(RasterTest, SeedOnTheBorderColourFillsNothing) {
  screen.SetColour(4);
  screen.Rectangle(0, 0, 20, 20);
  const std::vector<uint8_t> before = screen.Pixels();
  screen.FloodFill(0, 10, 4);
  screen.FloodFill(-1, 10, 4);
  screen.FloodFill(640, 10, 4);
  EXPECT_EQ(screen.Pixels(), before);
}

// The reference fills a blank screen whose border colour 15 never appears, giving the pattern laid
// over the whole screen. Inside the rectangle the fill must match it pixel for pixel, and rows 9
// and 31 outside must stay blank.
TEST_F(RasterTest, FillingInTheBorderColourItselfFillsTheWholeArea) {
  // The fill paints the border colour as it goes; the area must still be
  // filled to its end, and the fill must end.
  for (const int pattern : {kSolidFill, kLineFill, kHatchFill}) {
    SCOPED_TRACE("pattern " + std::to_string(pattern));
    Raster reference;
    reference.InitGraph(kVGA, 2);
    reference.SetFillStyle(pattern, 4);
    reference.FloodFill(0, 0, 15);

    screen.ClearDevice();
    screen.SetColour(4);
    screen.Rectangle(10, 10, 40, 30);
    screen.SetFillStyle(pattern, 4);
    screen.FloodFill(20, 12, 4);
    for (int y = 11; y < 30; ++y)
      for (int x = 11; x < 40; ++x) ASSERT_EQ(screen.GetPixel(x, y), reference.GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(Art(screen, 9, 9, 41, 9), std::string(33, '.') + '\n');
    EXPECT_EQ(Art(screen, 9, 31, 41, 31), std::string(33, '.') + '\n');
  }
}

// The set pixels of a pattern filled over the whole screen, read around (64, 64).
struct PatternTile {
  // Border colour 15 does not appear on the blank screen, so the fill covers all of it in the
  // pattern.
  explicit PatternTile(int pattern) {
    screen.InitGraph(kVGA, 2);
    screen.SetFillStyle(pattern, 4);
    screen.FloodFill(100, 100, 15);
  }
  // Offsets outside 0 to 7 read the neighbouring pixels, so runs and neighbours can cross the
  // tile's edge.
  bool Set(int x, int y) const { return screen.GetPixel(64 + x, 64 + y) == 4; }
  int Count() const {
    int count = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) count += Set(x, y);
    return count;
  }
  // Every set pixel of the tile has the one at (dx, dy) from it set too.
  bool Runs(int dx, int dy) const {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (Set(x, y) && !Set(x + dx, y + dy)) return false;
    return true;
  }
  // True when eight pixels in a row along (dx, dy) are set, starting at any pixel of the tile.
  bool FullRun(int dx, int dy) const {  // some pixel starts a set run across the tile
    for (int start_y = 0; start_y < 8; ++start_y)
      for (int start_x = 0; start_x < 8; ++start_x) {
        bool full = true;
        for (int i = 0; i < 8; ++i) full = full && Set(start_x + i * dx, start_y + i * dy);
        if (full) return true;
      }
    return false;
  }
  // True when no set pixel has a set pixel among its eight neighbours.
  bool Isolated() const {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (Set(x, y) && (dx || dy) && Set(x + dx, y + dy)) return false;
    return true;
  }
  Raster screen;
};

TEST(RasterPatterns, EachPatternIsOfItsKind) {
  EXPECT_EQ(PatternTile(kEmptyFill).Count(), 0);
  EXPECT_EQ(PatternTile(kSolidFill).Count(), 64);

  const PatternTile lines(kLineFill);
  EXPECT_TRUE(lines.Runs(1, 0) && lines.Runs(-1, 0));
  EXPECT_TRUE(lines.FullRun(1, 0));
  EXPECT_LT(lines.Count(), 64);

  const PatternTile thin_slash(kLtSlashFill), slash(kSlashFill);
  const PatternTile backslash(kBkSlashFill), thin_backslash(kLtBkSlashFill);
  // The slashes rise to the right and never run down to the right, and the thin one sets fewer
  // pixels than the thick one.
  for (const PatternTile* up_right : {&thin_slash, &slash}) {
    EXPECT_TRUE(up_right->Runs(1, -1));
    EXPECT_FALSE(up_right->Runs(1, 1));
  }
  for (const PatternTile* down_right : {&backslash, &thin_backslash}) {
    EXPECT_TRUE(down_right->Runs(1, 1));
    EXPECT_FALSE(down_right->Runs(1, -1));
  }
  EXPECT_GT(thin_slash.Count(), 0);
  EXPECT_LT(thin_slash.Count(), slash.Count());
  EXPECT_GT(thin_backslash.Count(), 0);
  EXPECT_LT(thin_backslash.Count(), backslash.Count());
  EXPECT_LT(slash.Count(), 64);

  const PatternTile hatch(kHatchFill), cross(kXHatchFill);
  EXPECT_TRUE(hatch.FullRun(1, 0) && hatch.FullRun(0, 1));
  EXPECT_LT(hatch.Count(), 64);
  EXPECT_TRUE(cross.FullRun(1, 1) && cross.FullRun(1, -1));
  EXPECT_LT(cross.Count(), 64);

  const PatternTile interleave(kInterleaveFill);
  EXPECT_GT(interleave.Count(), 0);
  EXPECT_FALSE(interleave.FullRun(1, 0));
  // Interleave sets pixels only in short horizontal pieces, never with one directly below, and no
  // piece crosses the whole tile.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (interleave.Set(x, y)) {
        EXPECT_TRUE(interleave.Set(x - 1, y) || interleave.Set(x + 1, y)) << "short lines";
        EXPECT_FALSE(interleave.Set(x, y + 1)) << "one row high";
      }

  const PatternTile wide(kWideDotFill), close(kCloseDotFill);
  EXPECT_TRUE(wide.Isolated());
  EXPECT_TRUE(close.Isolated());
  EXPECT_GT(wide.Count(), 0);
  EXPECT_LT(wide.Count(), close.Count());
}

// The rectangle's corner is at no multiple of 8, so a pattern started at the area's own corner
// would differ from the reference in at least one pattern.
TEST(RasterPatterns, PatternsAreAnchoredToTheScreen) {
  // Wherever an area lies, its pattern lines up with the same pattern
  // filled over the whole screen; clear bits show the background.
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    SCOPED_TRACE("pattern " + std::to_string(pattern));
    const PatternTile reference(pattern);
    Raster screen;
    screen.InitGraph(kVGA, 2);
    screen.SetColour(15);
    screen.Rectangle(13, 21, 45, 50);
    screen.SetFillStyle(pattern, 4);
    screen.FloodFill(30, 30, 15);
    for (int y = 22; y < 50; ++y)
      for (int x = 14; x < 45; ++x) ASSERT_EQ(screen.GetPixel(x, y), reference.screen.GetPixel(x, y)) << x << "," << y;
  }
}

// Polygons, images, clearing

TEST_F(RasterTest, FillPolyPaintsTheInsideInTheFillStyleAndTheOutlineInTheDrawingColour) {
  // The inside takes fill colour 2 and the edge takes drawing colour 15, with both end rows and
  // columns of the outline included.
  screen.SetColour(15);
  screen.SetFillStyle(kSolidFill, 2);
  screen.FillPoly({{2, 1}, {8, 1}, {8, 4}, {2, 4}});
  EXPECT_EQ(Art(screen, 0, 0, 10, 5), Rows({
                                          "...........",
                                          "..FFFFFFF..",
                                          "..F22222F..",
                                          "..F22222F..",
                                          "..FFFFFFF..",
                                          "...........",
                                      }));

  // Against the hypotenuse x + y = 240: (105,105) lies inside, (130,130) outside, and (120,120) on
  // the edge in colour 15.
  screen.FillPoly({{100, 100}, {140, 100}, {100, 140}});
  EXPECT_EQ(screen.GetPixel(105, 105), 2);
  EXPECT_EQ(screen.GetPixel(130, 130), 0);
  EXPECT_EQ(screen.GetPixel(120, 120), 15);
}

// Drawing and filling in 0 must clear x 10 to 639 and y 447 to 471, 630 * 25 pixels, and leave
// every pixel outside at 7.
TEST_F(RasterTest, FillPolyInTheBackgroundClearsAnAreaToItsEdges) {
  screen.SetFillStyle(kSolidFill, 7);
  screen.FloodFill(0, 0, 15);
  screen.SetColour(0);
  screen.SetFillStyle(kSolidFill, 0);
  screen.FillPoly({{10, 447}, {639, 447}, {639, 471}, {10, 471}});
  EXPECT_EQ(Count(screen, 0), 630 * 25);
  EXPECT_EQ(screen.GetPixel(9, 450), 7);
  EXPECT_EQ(screen.GetPixel(10, 446), 7);
  EXPECT_EQ(screen.GetPixel(10, 472), 7);
}

// The corners are inclusive, 11 x 6 pixels; ImageSize adds 4 bytes to one byte a pixel, 70 in all.
TEST_F(RasterTest, ImagesPutBackAreasPixelForPixel) {
  screen.SetColour(3);
  screen.Circle(15, 12, 4);
  screen.PutPixel(10, 10, 9);
  const std::string original = Art(screen, 10, 10, 20, 15);
  const Image image = screen.GetImage(10, 10, 20, 15);
  EXPECT_EQ(image.width, 11);
  EXPECT_EQ(image.height, 6);
  EXPECT_EQ(screen.ImageSize(10, 10, 20, 15), 4u + 11 * 6);

  screen.SetFillStyle(kSolidFill, 5);
  // Border 15 appears nowhere, so the whole screen, the circle included, turns 5.
  screen.FloodFill(300, 300, 15);  // everything under the copy is overwritten
  screen.PutImage(100, 50, image);
  EXPECT_EQ(Art(screen, 100, 50, 110, 55), original);
  // The pixels just left of and just right of the pasted area keep colour 5.
  EXPECT_EQ(screen.GetPixel(99, 50), 5);
  EXPECT_EQ(screen.GetPixel(111, 55), 5);
}

// Pixels off the screen read as 0 and the image keeps its full 4 x 4; (0,0) is the image's (2,2),
// index 2 * 4 + 2 = 10.
TEST_F(RasterTest, ImagesAreClippedAtTheScreenEdges) {
  screen.PutPixel(0, 0, 6);
  const Image corner = screen.GetImage(-2, -2, 1, 1);
  ASSERT_EQ(corner.width, 4);
  EXPECT_EQ(corner.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
  // Only the top-left 3 x 3 of the image lands on the screen, so its set pixel reaches (639,479).
  screen.PutImage(637, 477, corner);
  EXPECT_EQ(Art(screen, 637, 477, 639, 479), Rows({"...", "...", "..6"}));
}

TEST_F(RasterTest, ClearDeviceClearsToTheBackground) {
  screen.SetFillStyle(kSolidFill, 7);
  screen.FloodFill(0, 0, 15);
  screen.ClearDevice();
  EXPECT_EQ(Count(screen, 0), 640 * 480);
}

// Text

TEST_F(RasterTest, BitmapTextIsEightPixelsACharacterTimesItsSize) {
  // Eight pixels a character times the size: "Tempo: " is 7 * 8 = 56, and at size 3 "ab" is 2 * 24
  // wide and 24 high.
  EXPECT_EQ(screen.TextWidth("W"), 8);
  EXPECT_EQ(screen.TextHeight("W"), 8);
  EXPECT_EQ(screen.TextWidth("Tempo: "), 56);
  EXPECT_EQ(screen.TextWidth(""), 0);
  screen.SetTextStyle(kDefaultFont, kHorizontal, 3);
  EXPECT_EQ(screen.TextWidth("ab"), 48);
  EXPECT_EQ(screen.TextHeight("ab"), 24);
}

// The character \xDB sets all 8 x 8 pixels of its cell, so two of them give 2 * 64 * size² pixels
// from (10,20) to (10 + 16 * size - 1, 20 + 8 * size - 1).
TEST_F(RasterTest, FullBlockFillsItsCell) {
  for (const int size : {1, 2}) {
    screen.ClearDevice();
    screen.SetTextStyle(kDefaultFont, kHorizontal, size);
    screen.SetColour(4);
    screen.OutTextXY(10, 20, "\xDB\xDB");
    EXPECT_EQ(Count(screen, 4), 2 * 64 * size * size);
    EXPECT_EQ(screen.GetPixel(10, 20), 4);
    EXPECT_EQ(screen.GetPixel(10 + 16 * size - 1, 20 + 8 * size - 1), 4);
  }
}

// Clear glyph bits leave the background alone, and the space draws nothing, so only the cell of
// "A", x 16 to 23 and y 24 to 31, changes.
TEST_F(RasterTest, TextDrawsOnlyItsLettersInTheDrawingColour) {
  screen.SetFillStyle(kSolidFill, 4);
  screen.FloodFill(0, 0, 15);
  screen.SetColour(15);
  screen.OutTextXY(16, 24, "A ");
  EXPECT_GT(Count(screen, 15), 10);
  EXPECT_EQ(Count(screen, 15) + Count(screen, 4), 640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (screen.GetPixel(x, y) == 15) {
        EXPECT_GE(x, 16);
        EXPECT_LT(x, 24);
        EXPECT_GE(y, 24);
        EXPECT_LT(y, 32);
      }
}

// Both stroked fonts grow without shrinking from size 1 to 10, and size 10 is more than twice as
// wide as size 1.
TEST_F(RasterTest, StrokedTextGrowsWithSizeAndWithTheUserScale) {
  for (const int font : {kSmallFont, kTriplexFont}) {
    SCOPED_TRACE("font " + std::to_string(font));
    int last_width = 0, last_height = 0;
    for (int size = 1; size <= 10; ++size) {
      screen.SetTextStyle(font, kHorizontal, size);
      EXPECT_GE(screen.TextWidth("Plinkart"), last_width);
      EXPECT_GE(screen.TextHeight("Plinkart"), last_height);
      last_width = screen.TextWidth("Plinkart");
      last_height = screen.TextHeight("Plinkart");
    }
    screen.SetTextStyle(font, kHorizontal, 1);
    const int width = screen.TextWidth("Plinkart");
    EXPECT_GT(last_width, 2 * width);

    // A user scale sets size 0 and multiplies the size-1 width by mul / div, to within a pixel or
    // two of rounding.
    screen.SetUserCharSize(4, 1, 4, 1);
    EXPECT_EQ(screen.GetTextStyle().size, 0);
    EXPECT_NEAR(screen.TextWidth("Plinkart"), 4 * width, 2);
    screen.SetUserCharSize(1, 2, 1, 2);
    EXPECT_NEAR(screen.TextWidth("Plinkart"), width / 2.0, 1);

    // a new text style forgets the user scale
    screen.SetTextStyle(font, kHorizontal, 1);
    const TextStyle style = screen.GetTextStyle();
    EXPECT_EQ(style.size, 1);
    // x and y factors are equal again, and the width is back to the size-1 value.
    EXPECT_EQ(style.mul_x * style.div_y, style.div_x * style.mul_y);
    EXPECT_EQ(screen.TextWidth("Plinkart"), width);
  }
}

// The text is placed from its top-left corner, so each pixel lies within x to x + TextWidth and y
// to y + TextHeight, edges included.
TEST_F(RasterTest, StrokedTextIsDrawnInsideItsBoxFromTheTopLeftCorner) {
  for (const int font : {kSmallFont, kTriplexFont}) {
    screen.ClearDevice();
    screen.SetTextStyle(font, kHorizontal, 4);
    screen.SetColour(14);
    screen.OutTextXY(100, 200, "WAVE 42");
    const int right = 100 + screen.TextWidth("WAVE 42"), bottom = 200 + screen.TextHeight("WAVE 42");
    EXPECT_GT(Count(screen, 14), 30);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (screen.GetPixel(x, y)) {
          EXPECT_TRUE(x >= 100 && x <= right && y >= 200 && y <= bottom) << font << ": " << x << "," << y;
        }
  }
}

TEST_F(RasterTest, StrokedTextKeepsItsShapeForItsStyleAndIsCutOnlyAtTheScreenEdges) {
  // A text drawn again is drawn from what was worked out before: each style keeps its own.
  struct Style {
    int font, size, mul_x, mul_y;
  };
  // Each call clears the screen, sets the style and draws "C#7", returning the picture of the
  // top-left 80 x 60 pixels.
  auto art = [&](const Style& style, int x, int y) {
    // clang-format off
    screen.ClearDevice();
    screen.SetTextStyle(style.font, kHorizontal, style.size);
    // Size 0 marks a style that uses the user scale, so only then is SetUserCharSize called.
    if (style.size == 0) screen.SetUserCharSize(style.mul_x, 1, style.mul_y, 1);
    screen.SetColour(9);
    screen.OutTextXY(x, y, "C#7");
    return Art(screen, 0, 0, 79, 59);
  };
  const Style styles[] = {{kSmallFont, 4, 1, 1}, {kSmallFont, 5, 1, 1}, {kTriplexFont, 4, 1, 1},
                          {kSmallFont, 0, 2, 2}, {kSmallFont, 0, 2, 3}};
  std::vector<std::string> first;
  for (const Style& style : styles) first.push_back(art(style, 20, 10));
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    // Each of the five styles must draw a picture of its own, and drawing it again must give the
    // same picture.
    EXPECT_EQ(std::count(first.begin(), first.end(), first[i]), 1);
    EXPECT_EQ(art(styles[i], 20, 10), first[i]);
    // clang-format on
  }

  // Past the top left corner the same text shows its lower right part, moved.
  const Style label{kSmallFont, 4, 1, 1};
  const std::string whole = art(label, 20, 10);
  art(label, -3, -4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(screen.GetPixel(x, y), whole[(y + 14) * 81 + x + 23] == '9' ? 9 : 0);
}

// Height 8 keeps rows measured by "A" as high as those of the bitmap font.
TEST_F(RasterTest, SmallFontAtSizeFourStandsAsHighAsTheBitmapFont) {
  // Layouts that measure "A" in whatever style a label left keep their 8-pixel rows.
  screen.SetTextStyle(kSmallFont, kHorizontal, 4);
  EXPECT_EQ(screen.TextHeight("A"), 8);
}

TEST_F(RasterTest, TextStyleIsReadAndRestored) {
  screen.SetTextStyle(kSmallFont, kHorizontal, 1);
  screen.SetUserCharSize(3, 1, 2, 1);
  const TextStyle saved = screen.GetTextStyle();
  const int width = screen.TextWidth("*"), height = screen.TextHeight("*");
  screen.SetTextStyle(kDefaultFont, kHorizontal, 1);
  EXPECT_EQ(screen.TextWidth("*"), 8);
  // Restoring brings back the user scale itself, size 0 with factors 3 and 2, not just a font and
  // size.
  screen.RestoreTextStyle(saved);
  EXPECT_EQ(screen.TextWidth("*"), width);
  EXPECT_EQ(screen.TextHeight("*"), height);
  const TextStyle restored = screen.GetTextStyle();
  EXPECT_EQ(restored.font, kSmallFont);
  EXPECT_EQ(restored.size, 0);
  EXPECT_EQ(restored.mul_x, 3);
  EXPECT_EQ(restored.mul_y, 2);
}

TEST_F(RasterTest, MovingSetsTheCurrentPosition) {
  screen.MoveTo(10, 20);
  EXPECT_EQ(screen.GetX(), 10);
  EXPECT_EQ(screen.GetY(), 20);
  // OutTextXY takes its own point, so the current position stays at (10,20).
  screen.OutTextXY(100, 100, "x");  // text at a point leaves the position alone
  EXPECT_EQ(screen.GetX(), 10);
}

// The grid's marks: a stroked text on a dot.
struct Dot {
  Dot(int driver, int mode, int dot_size) : d(dot_size) {
    screen.InitGraph(driver, mode);
    // The same pixel-aspect scaling as Circle: d on 640 x 480, and for d = 4 on 640 x 350, 4 * 350
    // * 4 / 1920 = 2.92 gives 3.
    y_radius = std::lround(d * screen.Height() * 4.0 / (screen.Width() * 3.0));
  }
  // Share of the pixels drawn in `colour` that lie on the dot, and how far their middle is below the centre.
  double OnDot(int colour, double* mean_dy = nullptr) const {
    int count = 0, inside = 0;
    double dy_sum = 0;
    for (int py = y - 3 * d; py <= y + 3 * d; ++py)
      for (int px = x - 3 * d; px <= x + 3 * d; ++px) {
        if (screen.GetPixel(px, py) != colour) continue;
        // Pixels inside an ellipse half a pixel wider than the dot count as on it; a negative mean
        // dy means the mark lies mostly above the centre.
        const double a = (px - x) / (d + 0.5), b = (py - y) / (y_radius + 0.5);
        ++count, inside += a * a + b * b <= 1, dy_sum += py - y;
      }
    if (mean_dy) *mean_dy = count ? dy_sum / count : 0;
    return count ? static_cast<double>(inside) / count : 0;
  }
  Raster screen;
  int x = 200, y = 200, d, y_radius;
};

TEST(RasterMarks, CursorStarLandsOnTheUpperPartOfTheDot) {
  struct Case {
    int driver, mode, d, first_scale;
  };
  // start-up on a VGA, the largest fitted dot, and the largest dot a user can choose
  for (const Case& c : {Case{kVGA, 2, 6, 4}, Case{kVGA, 2, 10, 4}, Case{kVGA, 2, 20, 8}}) {
    SCOPED_TRACE("dot size " + std::to_string(c.d));
    Dot dot(c.driver, c.mode, c.d);
    Raster& screen = dot.screen;
    screen.SetTextStyle(kSmallFont, kHorizontal, 1);
    int scale = c.first_scale;
    screen.SetUserCharSize(scale, 1, scale, 1);
    // The scale drops until "*" is narrower than 1.9 * d rounded, 11 for d = 6; the assertion
    // after it keeps the scale at 1 or more.
    while (screen.TextWidth("*") >= std::lround(1.9 * c.d)) {
      --scale;
      screen.SetUserCharSize(scale, 1, scale, 1);
    }
    ASSERT_GE(scale, 1);
    screen.SetColour(12);
    // The star starts d / 2 left and 1.5 * d above the centre, (197,191) for d = 6, so most of its
    // strokes fall in the dot's upper half.
    screen.OutTextXY(dot.x - static_cast<int>(std::lround(c.d / 2.0)), dot.y - static_cast<int>(std::lround(1.5 * c.d)),
                     "*");
    double mean_dy = 0;
    EXPECT_GT(Count(screen, 12), 8);
    EXPECT_GE(dot.OnDot(12, &mean_dy), 0.8);
    EXPECT_LT(mean_dy, 0);
    EXPECT_GT(mean_dy, -c.d);
  }
}

TEST(RasterMarks, TemplateLabelsLandOnTheDot) {
  // clang-format off
  struct Case { int driver, mode, d; double on_dot; };
  // clang-format on
  // The smallest EGA dot is hardly larger than a digit: most of it will do.
  for (const Case& c : {Case{kVGA, 2, 6, 0.95}, Case{kVGA, 2, 20, 0.95}, Case{kEGA, 1, 4, 0.6}}) {
    for (const char* label : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}) {
      SCOPED_TRACE("dot size " + std::to_string(c.d) + " label " + label);
      Dot dot(c.driver, c.mode, c.d);
      dot.screen.SetTextStyle(kSmallFont, kHorizontal, 4);
      dot.screen.SetColour(10);
      // A digit or letter of the small font at size 4, 8 rows high, placed 2 left and d above the
      // centre.
      dot.screen.OutTextXY(dot.x - 2, dot.y - c.d, label);
      EXPECT_GT(Count(dot.screen, 10), 5);
      EXPECT_GE(dot.OnDot(10), c.on_dot);
    }
  }
}

// Palette

TEST_F(RasterTest, PaletteStartsAsTheEgaDefaults) {
  // EGA colour values: entry 6 is 20 (brown), and entries 8 to 15 are 56 to 63.
  EXPECT_EQ(screen.GetPalette(), (std::array<uint8_t, 16>{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
}

TEST(RasterPalette, EgaValuesGiveTwoThirdsAndOneThirdIntensities) {
  using Rgb = std::array<uint8_t, 3>;
  // Each of the low three bits (blue, green, red) gives 0xAA in its channel and each of the high
  // three gives 0x55; 57 sets blue in both for 0xFF and the other two for 0x55.
  EXPECT_EQ(EgaToRgb(0), (Rgb{0x00, 0x00, 0x00}));
  EXPECT_EQ(EgaToRgb(1), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(EgaToRgb(2), (Rgb{0x00, 0xAA, 0x00}));
  EXPECT_EQ(EgaToRgb(4), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(EgaToRgb(7), (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(EgaToRgb(20), (Rgb{0xAA, 0x55, 0x00}));  // brown
  EXPECT_EQ(EgaToRgb(56), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(EgaToRgb(57), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(EgaToRgb(62), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(EgaToRgb(63), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(RasterTest, RgbShowsTheScreenThroughThePalette) {
  screen.PutPixel(0, 0, 6);
  screen.PutPixel(639, 479, 15);
  // Three bytes a pixel, row by row: (0,0) in colour 6 shows palette value 20, AA 55 00, and the
  // last pixel shows colour 15 as white.
  std::vector<uint8_t> rgb = screen.ToRgb();
  ASSERT_EQ(rgb.size(), 640u * 480 * 3);
  EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6)), (std::vector<uint8_t>{0xAA, 0x55, 0, 0, 0, 0}));
  EXPECT_EQ((std::vector<uint8_t>(rgb.end() - 3, rgb.end())), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));

  // Changing a palette entry changes the RGB view without redrawing, so colour 6 now starts with
  // 0xFF.
  screen.SetPaletteEntry(6, 63);
  EXPECT_EQ(screen.ToRgb()[0], 0xFF);
  std::array<uint8_t, 16> dark{};
  screen.SetAllPalette(dark);
  EXPECT_EQ(screen.GetPalette(), dark);
  rgb = screen.ToRgb();
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0), static_cast<long>(rgb.size()));
}

// Registration

TEST(RasterRegistration, BuiltInDriversAndFontsAreAccepted) {
  Raster screen;
  // Built-in names give 0 or more and leave no error; "ibm8514" and "gothic" are not built in and
  // give a negative code.
  for (const char* driver : {"cga", "egavga", "herc"}) EXPECT_GE(screen.RegisterDriver(driver), 0) << driver;
  for (const char* font : {"triplex", "small"}) EXPECT_GE(screen.RegisterFont(font), 0) << font;
  EXPECT_EQ(screen.GraphResult(), kOk);
  EXPECT_LT(screen.RegisterDriver("ibm8514"), 0);
  EXPECT_LT(screen.RegisterFont("gothic"), 0);
}

TEST(RasterRegistration, ARefusedItemFailsAndLeavesItsCode) {
  Raster screen;
  // Marks these names so that registering them fails, which allows the failure path to be checked.
  screen.RefuseRegistration("egavga");
  screen.RefuseRegistration("small");
  EXPECT_GE(screen.RegisterDriver("cga"), 0);
  const int driver = screen.RegisterDriver("egavga");
  EXPECT_LT(driver, 0);
  // The refusal's negative return is also the pending GraphResult, which the read then clears.
  EXPECT_EQ(screen.GraphResult(), driver);
  EXPECT_EQ(screen.GraphResult(), kOk);
  EXPECT_GE(screen.RegisterFont("triplex"), 0);
  const int font = screen.RegisterFont("small");
  EXPECT_LT(font, 0);
  EXPECT_EQ(screen.GraphResult(), font);
}

TEST(RasterRegistration, EveryCodeHasItsOwnMessage) {
  std::vector<std::string> messages;
  // Each known code needs a non-empty message that no other code shares, and an unknown code such
  // as -99 still gets a message.
  for (const int code : {kOk, kNotDetected, kInvalidDriver, kInvalidFont, kInvalidMode}) {
    const std::string message = Raster::ErrorMessage(code);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 0) << message;
    messages.push_back(message);
  }
  EXPECT_FALSE(Raster::ErrorMessage(-99).empty());
}

TEST_F(RasterTest, AnUnknownFontIsRefusedAndTheStyleKept) {
  screen.SetTextStyle(kSmallFont, kHorizontal, 4);
  // Font 7 is unknown: the call sets kInvalidFont and keeps the small font chosen before it.
  screen.SetTextStyle(7, kHorizontal, 1);
  EXPECT_EQ(screen.GraphResult(), kInvalidFont);
  EXPECT_EQ(screen.GetTextStyle().font, kSmallFont);
}

}  // namespace
