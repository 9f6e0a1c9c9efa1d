// Our graphics library: a 16-colour indexed framebuffer with the drawing
// operations the program uses, in the manner of the PC's graphics library.
// Colour numbers only; RGB exists only where a screen is presented.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"

namespace raster {

// Fonts: the 8 x 8 bitmap font and two stroked fonts.
enum Font : int { kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2 };
enum Direction : int { kHorizontal = 0 };

// Fill patterns 0..11.
enum Pattern : int {
  // clang-format off
  kEmptyFill = 0, kSolidFill = 1, kLineFill = 2, kLtSlashFill = 3, kSlashFill = 4,
  kBkSlashFill = 5, kLtBkSlashFill = 6, kHatchFill = 7, kXHatchFill = 8,
  kInterleaveFill = 9, kWideDotFill = 10, kCloseDotFill = 11,
  // clang-format on
};
constexpr int kPatternCount = 12;

// Graphics result codes, as the last error code reports them.
enum Result : int { kOk = 0, kNotDetected = -2, kInvalidDriver = -4, kInvalidFont = -13, kInvalidMode = -10 };

struct TextStyle {
  int font = kDefaultFont;
  int direction = kHorizontal;
  int size = 1;
  // User scale of a stroked font (used when size is 0): x * mul_x / div_x.
  int mul_x = 1, div_x = 1, mul_y = 1, div_y = 1;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour numbers, row by row
};

struct Point {
  int x, y;
};

// 6-bit EGA colour value (rgbRGB) to 8-bit R, G, B.
std::array<uint8_t, 3> EgaToRgb(uint8_t ega);
// The standard EGA default palette.
std::array<uint8_t, 16> DefaultPalette();

// Adapter number and best mode from the display's answer.
// clang-format off
struct Detected { int driver; int mode; };
// clang-format on
Detected DetectGraph(const AdapterAnswer& answer);

class Raster {
 public:
  // Registration of the built-in drivers and fonts ("cga", "egavga", "herc",
  // "triplex", "small"); >= 0 on success, negative (a Result) on refusal.
  int RegisterDriver(const std::string& name);
  int RegisterFont(const std::string& name);
  int GraphResult();  // last error code; reading it resets it to kOk
  static std::string ErrorMessage(int code);
  // Test hook: makes the registration of this item fail.
  void RefuseRegistration(const std::string& name);

  // Enter graphics mode: sizes the screen for driver and mode, clears it,
  // resets colours, fill, text style, palette and position.
  void InitGraph(int driver, int mode);
  void CloseGraph();
  bool Active() const;

  int Width() const;
  int Height() const;
  int MaxX() const;
  int MaxY() const;
  int MaxColour() const;
  const std::vector<uint8_t>& Pixels() const;

  void ClearDevice();
  void SetColour(int colour);
  int GetColour() const;
  void SetBkColour(int colour);
  int GetBkColour() const;

  void PutPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int left, int top, int right, int bottom);
  void Circle(int x, int y, int radius);  // looks round on a 4:3 screen
  void SetFillStyle(int pattern, int colour);
  void FloodFill(int x, int y, int border);
  void FillPoly(const std::vector<Point>& points);

  size_t ImageSize(int left, int top, int right, int bottom) const;
  Image GetImage(int left, int top, int right, int bottom) const;
  void PutImage(int left, int top, const Image& image);

  void SetTextStyle(int font, int direction, int size);
  void SetUserCharSize(int mul_x, int div_x, int mul_y, int div_y);
  TextStyle GetTextStyle() const;
  void RestoreTextStyle(const TextStyle& style);
  int TextWidth(const std::string& text) const;  // text in code page 437 bytes
  int TextHeight(const std::string& text) const;
  void OutTextXY(int x, int y, const std::string& text);
  void MoveTo(int x, int y);
  int GetX() const;
  int GetY() const;

  std::array<uint8_t, 16> GetPalette() const;
  void SetPaletteEntry(int index, int ega_colour);
  void SetAllPalette(const std::array<uint8_t, 16>& palette);

  // The screen as 8-bit RGB triples through the palette (for presenting and screenshots).
  std::vector<uint8_t> ToRgb() const;

 private:
  bool OnScreen(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Plot(int x, int y, int colour) {
    if (OnScreen(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(colour);
  }
  // Pixels left..right of row y (on the screen) in the fill style.
  void PaintSpan(int y, int left, int right);
  void Ellipse(int x, int y, int x_radius, int y_radius);
  void OutBitmapText(int x, int y, const std::string& text);
  void OutStrokeText(int x, int y, const std::string& text);
  // Each point of a line from (x1, y1) to (x2, y2), one step at a time.
  template <typename Visit>
  static void LineSteps(int x1, int y1, int x2, int y2, Visit visit);

  // A stroked text in the current style, worked out once: its strokes and
  // their pixels, relative to the point it is drawn at.
  struct StrokeStamp {
    std::vector<std::pair<Point, Point>> strokes;
    std::vector<Point> pixels;    // when by_pixels
    Point low{0, 0}, high{0, 0};  // the box of the strokes' ends
    bool by_pixels = false;
  };
  const StrokeStamp& StampOf(const std::string& text);

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  bool active_ = false;
  int colour_ = 15, bk_colour_ = 0;
  int fill_pattern_ = kSolidFill, fill_colour_ = 15;
  TextStyle text_style_;
  int x_ = 0, y_ = 0;
  std::array<uint8_t, 16> palette_ = DefaultPalette();
  int result_ = kOk;
  std::vector<std::string> refused_;
  // Flood fill: a mark per pixel (this fill's number means visited) and the worklist.
  std::vector<uint16_t> fill_marks_;
  uint16_t fill_number_ = 0;
  // A point to fill from, and the filled span it was found beside.
  // clang-format off
  struct FillSpan { int y, left, right; };
  struct FillSeed { int x, y; FillSpan parent; };
  // clang-format on
  std::vector<FillSeed> fill_work_;
  // Texts repeat (a label in every cell): stamps by style and text.
  using StampKey = std::tuple<int, int, int, int, int, int, std::string>;
  std::map<StampKey, StrokeStamp> stamps_;
};

template <typename Visit>
void Raster::LineSteps(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2, step_x = x1 < x2 ? 1 : -1;
  const int dy = -(y2 > y1 ? y2 - y1 : y1 - y2), step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    visit(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += step_x;
    if (twice <= dx) error += dx, y1 += step_y;
  }
}

}  // namespace raster
