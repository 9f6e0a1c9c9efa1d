/*
 * Emulates a 16-colour graphics library on a frame held in memory. Each pixel is one byte holding
 * a colour number; a 16-entry palette of EGA colour numbers maps them, and EgaToRgb and ToRgb turn
 * them into RGB. InitGraph picks the screen size from the mode table and resets all drawing state.
 * Errors stay in result_ until GraphResult reads and clears them. Lines and curves are plotted
 * step by step, with direct paths for straight lines. Fills paint rows through PaintSpan with the
 * current pattern; FloodFill stamps fill_marks_ with a rolling fill number to know which pixels it
 * has already done.
 */
#include "platform/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace raster {
namespace {

// The screen sizes of the modes we offer, all with 16 colours. Adapters that
// had fewer colours get them too, so that nothing the program draws is lost.
struct ModeSize {
  // driver is an Adapter number; its modes first_mode..last_mode share one screen size.
  int driver, first_mode, last_mode, width, height;
};
constexpr ModeSize kModes[] = {
    {kCGA, 0, 3, 320, 200},      {kCGA, 4, 4, 640, 200},     {kMCGA, 0, 3, 320, 200},    {kMCGA, 4, 4, 640, 200},
    {kMCGA, 5, 5, 640, 480},     {kEGA, 0, 0, 640, 200},     {kEGA, 1, 1, 640, 350},     {kEGA64, 0, 0, 640, 200},
    {kEGA64, 1, 1, 640, 350},    {kEGAMono, 3, 3, 640, 350}, {kIBM8514, 0, 0, 640, 480}, {kIBM8514, 1, 1, 1024, 768},
    {kHercMono, 0, 0, 720, 348}, {kATT400, 0, 3, 320, 200},  {kATT400, 4, 4, 640, 200},  {kATT400, 5, 5, 640, 400},
    {kVGA, 0, 0, 640, 200},      {kVGA, 1, 1, 640, 350},     {kVGA, 2, 2, 640, 480},     {kPC3270, 0, 0, 720, 350},
};

// The best mode of each adapter, by adapter number.
constexpr int kBestMode[] = {0, 4, 5, 1, 1, 3, 1, 0, 5, 2, 0};
// The EGA's 640 x 200 mode, used when the adapter answer asks for low resolution.
constexpr int kEgaLowMode = 0;

// 8 x 8 fill patterns; the high bit of a row is the pixel with x % 8 == 0.
constexpr uint8_t kPatterns[kPatternCount][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},  // thin slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // thick slashes
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // thick backslashes
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55},  // cross-hatch
    {0xF0, 0x00, 0x0F, 0x00, 0xF0, 0x00, 0x0F, 0x00},  // interleaved lines
    {0x88, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00},  // wide dots
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},  // close dots
};

// clang-format off
struct Named { const char* name; int number; };
// clang-format on
constexpr Named kDrivers[] = {{"cga", kCGA}, {"egavga", kEGA}, {"herc", kHercMono}};
constexpr Named kFonts[] = {{"triplex", kTriplexFont}, {"small", kSmallFont}};

// The number of a built-in item, or -1 when it is unknown or refused.
template <size_t N>
int Accepted(const Named (&items)[N], const std::string& name, const std::vector<std::string>& refused) {
  // A name on the refused list fails before the table is searched, even when it is built in.
  if (std::find(refused.begin(), refused.end(), name) != refused.end()) return -1;
  for (const Named& item : items)
    if (name == item.name) return item.number;
  return -1;
}

// clang-format off
struct Message { int code; const char* text; };
// clang-format on
constexpr Message kMessages[] = {
    {kOk, "no error"},
    {kNotDetected, "no graphics adapter found"},
    {kInvalidDriver, "graphics driver not accepted"},
    {kInvalidMode, "graphics mode not available on this adapter"},
    {kInvalidFont, "font not accepted"},
};

// Only the low four bits count: 17 is drawn as 1, and -1 as 15.
int ColourNumber(int colour) { return colour & 15; }

// Coordinates are the PC's 16-bit values; keeping them there bounds every loop.
int Clamp16(int value) { return std::clamp(value, -32768, 32767); }

}  // namespace

// Bits 2, 1 and 0 add two-thirds of red, green and blue, and bits 5, 4 and 3 add the other third:
// 20 is binary 010100, which gives red 0xAA, green 0x55 and blue 0.
std::array<uint8_t, 3> EgaToRgb(uint8_t ega) {
  auto level = [ega](int two_thirds_bit, int one_third_bit) {
    return static_cast<uint8_t>(((ega >> two_thirds_bit) & 1) * 0xAA + ((ega >> one_third_bit) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// Entries 0..5 and 7 hold their own number, entry 6 holds 20, and entries 8..15 hold 56..63, which
// add the one-third bits of all three channels.
std::array<uint8_t, 16> DefaultPalette() { return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}; }

Detected DetectGraph(const AdapterAnswer& answer) {
  const int adapter = answer.adapter;
  // An answer outside the Adapter range reports no adapter and mode 0.
  if (adapter < kCGA || adapter > kPC3270) return {kNoAdapter, 0};
  const bool ega = adapter == kEGA || adapter == kEGA64;
  // Only EGA and EGA64 heed low_resolution; every other adapter gets its entry in kBestMode, so
  // kVGA (9) gets mode 2, 640 x 480.
  return {adapter, ega && answer.low_resolution ? kEgaLowMode : kBestMode[adapter]};
}

// Registration

int Raster::RegisterDriver(const std::string& name) {
  // A failure both records kInvalidDriver for GraphResult and returns it, so a caller may check
  // either one.
  const int number = Accepted(kDrivers, name, refused_);
  if (number < 0) result_ = kInvalidDriver;
  return number < 0 ? kInvalidDriver : number;
}

int Raster::RegisterFont(const std::string& name) {
  const int number = Accepted(kFonts, name, refused_);
  if (number < 0) result_ = kInvalidFont;
  return number < 0 ? kInvalidFont : number;
}

// Reading the result clears it, so each error is reported once.
int Raster::GraphResult() {
  const int result = result_;
  result_ = kOk;
  return result;
}

std::string Raster::ErrorMessage(int code) {
  for (const Message& message : kMessages)
    if (message.code == code) return message.text;
  // A code not in the table still gets a message, with its number in it.
  return "graphics error " + std::to_string(code);
}

void Raster::RefuseRegistration(const std::string& name) { refused_.push_back(name); }

// Modes

void Raster::InitGraph(int driver, int mode) {
  const ModeSize* found = nullptr;
  for (const ModeSize& size : kModes)
    if (size.driver == driver && mode >= size.first_mode && mode <= size.last_mode) found = &size;
  if (!found) {
    // A known adapter without that mode is a mode error, and an unknown driver number is a driver
    // error; either way the current screen and drawing state stay as they were.
    result_ = driver >= kCGA && driver <= kPC3270 ? kInvalidMode : kInvalidDriver;
    return;
  }
  width_ = found->width;
  height_ = found->height;
  // Every pixel starts at colour 0, and fill_marks_ gets the same size with every mark cleared.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  fill_marks_.assign(pixels_.size(), 0);
  fill_number_ = 0;
  active_ = true;
  colour_ = MaxColour();
  bk_colour_ = 0;
  fill_pattern_ = kSolidFill;
  fill_colour_ = MaxColour();
  text_style_ = TextStyle{};
  x_ = y_ = 0;
  palette_ = DefaultPalette();
  result_ = kOk;
}

void Raster::CloseGraph() {
  // The palette, colours and fill style are kept; only the frame is dropped.
  width_ = height_ = 0;
  pixels_.clear();
  fill_marks_.clear();
  active_ = false;
}

bool Raster::Active() const { return active_; }
int Raster::Width() const { return width_; }
int Raster::Height() const { return height_; }
int Raster::MaxX() const { return width_ - 1; }
int Raster::MaxY() const { return height_ - 1; }
int Raster::MaxColour() const { return 15; }
const std::vector<uint8_t>& Raster::Pixels() const { return pixels_; }

void Raster::ClearDevice() {
  // The frame is filled with the background colour, which may differ from the 0 that InitGraph
  // starts with.
  std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(bk_colour_));
  x_ = y_ = 0;
}

void Raster::SetColour(int colour) { colour_ = ColourNumber(colour); }
int Raster::GetColour() const { return colour_; }
void Raster::SetBkColour(int colour) { bk_colour_ = ColourNumber(colour); }
int Raster::GetBkColour() const { return bk_colour_; }

// Pixels, lines and curves

void Raster::PutPixel(int x, int y, int colour) { Plot(x, y, ColourNumber(colour)); }

// A read off the screen gives 0 rather than failing.
int Raster::GetPixel(int x, int y) const { return OnScreen(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0; }

void Raster::Line(int x1, int y1, int x2, int y2) {
  x1 = Clamp16(x1), y1 = Clamp16(y1), x2 = Clamp16(x2), y2 = Clamp16(y2);
  // Straight lines (outlines, cleared areas) are the common case: their
  // on-screen part is written directly, the same pixels the steps give.
  if (y1 == y2 && y1 >= 0 && y1 < height_) {
    // Only the part within 0..width-1 is written: a row from -50 to 700 on a 640-wide screen fills
    // 0..639.
    const int from = std::max(std::min(x1, x2), 0), to = std::min(std::max(x1, x2), width_ - 1);
    uint8_t* line = &pixels_[static_cast<size_t>(y1) * width_];
    if (from <= to) std::fill(line + from, line + to + 1, static_cast<uint8_t>(colour_));
    return;
  }
  // A vertical line inside the screen's width is clipped to rows 0..height-1 in the same way.
  if (x1 == x2 && x1 >= 0 && x1 < width_) {
    const int from = std::max(std::min(y1, y2), 0), to = std::min(std::max(y1, y2), height_ - 1);
    for (int y = from; y <= to; ++y) pixels_[static_cast<size_t>(y) * width_ + x1] = static_cast<uint8_t>(colour_);
    return;
  }
  // Sloped lines, and straight lines lying wholly off the screen, go through LineSteps, and each
  // step is plotted.
  LineSteps(x1, y1, x2, y2, [this](int x, int y) { Plot(x, y, colour_); });
}

void Raster::Rectangle(int left, int top, int right, int bottom) {
  Line(left, top, right, top);
  Line(right, top, right, bottom);
  Line(right, bottom, left, bottom);
  Line(left, bottom, left, top);
}

void Raster::Circle(int x, int y, int radius) {
  // The y radius below divides by the screen width, which is 0 before InitGraph.
  if (!active_ || radius < 0) return;
  x = Clamp16(x), y = Clamp16(y), radius = std::min(radius, 32767);
  // Pixels are as wide as tall only when width : height is 4 : 3.
  const long y_radius = std::lround(static_cast<double>(radius) * height_ * 4 / (width_ * 3.0));
  Ellipse(x, y, radius, static_cast<int>(std::min(y_radius, 32767L)));
}

void Raster::Ellipse(int x, int y, int x_radius, int y_radius) {
  if (x_radius == y_radius) {
    // Midpoint circle: one octant, mirrored eight ways so the circle is exactly symmetric.
    int dx = 0, dy = x_radius, decision = 1 - x_radius;
    while (dx <= dy) {
      for (const auto& [a, b] : {std::pair{dx, dy}, std::pair{dy, dx}}) {
        Plot(x + a, y + b, colour_), Plot(x - a, y + b, colour_);
        Plot(x + a, y - b, colour_), Plot(x - a, y - b, colour_);
      }
      // decision tells whether the midpoint between the two next candidates lies inside the
      // circle: if it is negative, dy is kept, and otherwise dy steps inward.
      if (decision < 0) {
        decision += 2 * dx + 3;
      } else {
        decision += 2 * (dx - dy) + 5;
        --dy;
      }
      ++dx;
    }
    return;
  }
  // One quadrant from (0, ry) to (rx, 0), each step to the neighbour nearest
  // the true ellipse, mirrored four ways.
  const int64_t rx2 = int64_t{x_radius} * x_radius, ry2 = int64_t{y_radius} * y_radius;
  // How far a point misses the equation a²ry² + b²rx² = rx²ry², worked in 64 bits because radii up
  // to 32767 overflow 32.
  auto miss = [&](int64_t a, int64_t b) { return std::llabs(a * a * ry2 + b * b * rx2 - rx2 * ry2); };
  int64_t a = 0, b = y_radius;
  for (;;) {
    const int ia = static_cast<int>(a), ib = static_cast<int>(b);
    Plot(x + ia, y + ib, colour_), Plot(x - ia, y + ib, colour_);
    Plot(x + ia, y - ib, colour_), Plot(x - ia, y - ib, colour_);
    // Each step raises a or lowers b, so with non-negative radii the walk reaches (rx, 0) and
    // stops there.
    if (a == x_radius && b == 0) break;
    if (a == x_radius) {
      --b;
    } else if (b == 0) {
      ++a;
    } else {
      const int64_t across = miss(a + 1, b), diagonal = miss(a + 1, b - 1), down = miss(a, b - 1);
      // A tie prefers the diagonal, then straight down; each step moves to one of the eight
      // neighbouring pixels, so the outline has no gaps.
      if (diagonal <= across && diagonal <= down) ++a, --b;
      else if (across < down) ++a;
      else --b;
    }
  }
}

// Fills

void Raster::PaintSpan(int y, int left, int right) {
  // Pattern rows repeat every eight screen rows, chosen by y & 7, so separate fills line up with
  // each other.
  const uint8_t bits = kPatterns[fill_pattern_][y & 7];
  uint8_t* line = &pixels_[static_cast<size_t>(y) * width_];
  // A row that is all background, all fill colour, or filled in the background colour is a single
  // colour and is painted in one pass.
  if (bits == 0 || bits == 0xFF || fill_colour_ == bk_colour_) {
    std::fill(line + left, line + right + 1, static_cast<uint8_t>(bits ? fill_colour_ : bk_colour_));
    return;
  }
  uint8_t pattern[8];  // the colour of each x & 7
  // Bit 0x80 >> x is the pixel where x & 7 == x, following the pattern table's high-bit-left
  // layout.
  for (int x = 0; x < 8; ++x) pattern[x] = static_cast<uint8_t>((bits & (0x80 >> x)) ? fill_colour_ : bk_colour_);
  for (int x = left; x <= right; ++x) line[x] = pattern[x & 7];
}

void Raster::SetFillStyle(int pattern, int colour) {
  // A pattern out of range keeps the previous one, but the colour is taken all the same.
  if (pattern >= 0 && pattern < kPatternCount) fill_pattern_ = pattern;
  fill_colour_ = ColourNumber(colour);
}

void Raster::FloodFill(int x, int y, int border) {
  border = ColourNumber(border);
  // A seed on the border colour, or off the screen, fills nothing.
  if (!OnScreen(x, y) || GetPixel(x, y) == border) return;
  // Once the counter wraps to 0, old marks could equal a new stamp, so all of them are cleared and
  // counting starts again at 1.
  if (++fill_number_ == 0) {  // the marks have come round: forget them all
    std::fill(fill_marks_.begin(), fill_marks_.end(), 0);
    fill_number_ = 1;
  }
  // The pattern may paint the border colour itself: the marks, not the
  // colours, tell which pixels are done.
  const uint8_t stop = static_cast<uint8_t>(border);
  const uint16_t done = fill_number_;
  auto open = [&](size_t at) { return fill_marks_[at] != done && pixels_[at] != stop; };
  // A seed for each run of open pixels in row y from `from` to `to`.
  auto seed_runs = [&](int y_row, int from, int to, const FillSpan& parent) {
    const size_t start = static_cast<size_t>(y_row) * width_;
    bool in_run = false;
    for (int px = from; px <= to; ++px) {
      const bool now_open = open(start + px);
      // One seed per run of open pixels, at the run's left end; when it is popped it grows to
      // cover the whole run.
      if (now_open && !in_run) fill_work_.push_back({px, y_row, parent});
      in_run = now_open;
    }
  };
  fill_work_.clear();
  // The first seed's parent row of -1 never equals a real row, so both neighbouring rows are
  // scanned in full.
  fill_work_.push_back({x, y, {-1, 0, -1}});
  while (!fill_work_.empty()) {
    const FillSeed seed = fill_work_.back();
    fill_work_.pop_back();
    const size_t row_start = static_cast<size_t>(seed.y) * width_;
    // Another seed's span may already have filled this one by the time it is popped.
    if (!open(row_start + seed.x)) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && open(row_start + left - 1)) --left;
    while (right < width_ - 1 && open(row_start + right + 1)) ++right;
    // Without the marks, pattern pixels that are not the border colour would look open again and
    // be filled over and over.
    std::fill(&fill_marks_[row_start + left], &fill_marks_[row_start + right] + 1, done);
    PaintSpan(seed.y, left, right);
    const FillSpan span{seed.y, left, right};
    for (const int row : {seed.y - 1, seed.y + 1}) {
      if (row < 0 || row >= height_) continue;
      if (row != seed.parent.y) {
        seed_runs(row, left, right, span);
      } else {  // the span this seed came from is done: only what lies beside it can be open
        // In the parent's row only what lies beyond the parent span's ends is scanned: parent
        // 10..20 and span 5..30 scan 5..9 and 21..30.
        seed_runs(row, left, std::min(right, seed.parent.left - 1), span);
        seed_runs(row, std::max(left, seed.parent.right + 1), right, span);
      }
    }
  }
}

void Raster::FillPoly(const std::vector<Point>& points) {
  // With no points nothing is drawn, not even an outline.
  if (points.empty()) return;
  const size_t n = points.size();
  // Four points whose sides alternate horizontal and vertical form an axis-aligned rectangle,
  // which is filled row by row without working out crossings.
  const bool rectangle = n == 4 && points[0].y == points[1].y && points[1].x == points[2].x &&
                         points[2].y == points[3].y && points[3].x == points[0].x;
  // Before InitGraph no area is painted, but the outline below is still passed to Line.
  if (rectangle && active_) {
    // Clearing an area is the common case: its rows are filled straight away.
    const int left = std::max(0, std::min(points[0].x, points[1].x));
    const int right = std::min(width_ - 1, std::max(points[0].x, points[1].x));
    const int top = std::max(0, std::min(points[0].y, points[2].y));
    // A rectangle wholly beside or above the screen ends with left > right or top > bottom and
    // paints nothing.
    const int bottom = std::min(height_ - 1, std::max(points[0].y, points[2].y));
    if (left <= right)
      for (int row = top; row <= bottom; ++row) PaintSpan(row, left, right);
  } else if (n >= 3 && active_) {
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // Scan rows run from the topmost to the bottommost vertex, clipped to the screen.
    top = std::max(top, 0), bottom = std::min(bottom, height_ - 1);
    std::vector<double> crossings;
    for (int row = top; row <= bottom; ++row) {
      crossings.clear();
      for (size_t i = 0; i < n; ++i) {
        const Point a = points[i], b = points[(i + 1) % n];
        // Horizontal edges are skipped, and each edge counts its top row but not its bottom row,
        // so a vertex in the middle of a side is crossed once and crossings stay paired.
        if (a.y == b.y || row < std::min(a.y, b.y) || row >= std::max(a.y, b.y)) continue;
        // Where the edge meets the row: the edge (0,0)-(10,10) at row 4 gives x = 4.
        crossings.push_back(a.x + static_cast<double>(row - a.y) * (b.x - a.x) / (b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // Pixels whose x lies between a pair of crossings are painted: crossings at 2.3 and 7.8
        // paint pixels 3..7.
        const int from = std::max(0, static_cast<int>(std::ceil(crossings[i])));
        const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[i + 1])));
        if (from <= to) PaintSpan(row, from, to);
      }
    }
  }
  // The outline is drawn last, in the drawing colour, over the edge pixels of the fill.
  for (size_t i = 0; i < n; ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    Line(a.x, a.y, b.x, b.y);
  }
}

// Images

size_t Raster::ImageSize(int left, int top, int right, int bottom) const {
  // Like the PC's images: a 4-byte header of width and height, then the pixels.
  const size_t width = std::abs(static_cast<long>(right) - left) + 1;
  // The sizes are worked in long and counted inclusively: (0,0) to (9,4) gives 4 + 10 * 5 = 54
  // bytes.
  const size_t height = std::abs(static_cast<long>(bottom) - top) + 1;
  return 4 + width * height;
}

Image Raster::GetImage(int left, int top, int right, int bottom) const {
  // Corners may come in either order; pixels inside the box but off the screen are copied as 0.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = Clamp16(left), top = Clamp16(top), right = Clamp16(right), bottom = Clamp16(bottom);
  Image image{right - left + 1, bottom - top + 1, {}};
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) image.pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
  return image;
}

void Raster::PutImage(int left, int top, const Image& image) {
  // An image with fewer pixels than width times height is skipped whole instead of being read past
  // its end.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      Plot(left + x, top + y, ColourNumber(image.pixels[static_cast<size_t>(y) * image.width + x]));
}

// Position

void Raster::MoveTo(int x, int y) { x_ = x, y_ = y; }
int Raster::GetX() const { return x_; }
int Raster::GetY() const { return y_; }

// Palette

std::array<uint8_t, 16> Raster::GetPalette() const { return palette_; }

void Raster::SetPaletteEntry(int index, int ega_colour) {
  // Only indices 0..15 are taken, and the EGA colour keeps only its six bits: 65 is stored as 1.
  if (index >= 0 && index < 16) palette_[index] = static_cast<uint8_t>(ega_colour & 63);
}

void Raster::SetAllPalette(const std::array<uint8_t, 16>& palette) {
  // Each entry goes through SetPaletteEntry, so it is masked the same way.
  for (int i = 0; i < 16; ++i) SetPaletteEntry(i, palette[i]);
}

std::vector<uint8_t> Raster::ToRgb() const {
  std::array<std::array<uint8_t, 3>, 16> rgb_of;
  // The 16 RGB triples are worked out once; each pixel then looks its triple up by its low four
  // bits, giving three bytes per pixel, row by row.
  for (int i = 0; i < 16; ++i) rgb_of[i] = EgaToRgb(palette_[i]);
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels_.size() * 3);
  for (const uint8_t colour : pixels_) {
    const std::array<uint8_t, 3>& shown = rgb_of[colour & 15];
    rgb.insert(rgb.end(), shown.begin(), shown.end());
  }
  return rgb;
}

}  // namespace raster
