// Text: the 8 x 8 bitmap font and the two stroked fonts.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/raster/fonts.h"
#include "platform/raster/raster.h"

namespace raster {
namespace {

constexpr int kBitmapCell = 8;
constexpr int kMaxSize = 10;

// A stroked text's box runs from the top of the Hershey em (y = -16), which
// leaves room for accents above the capitals, down to the baseline (y = 9).
constexpr int kEmTop = -16;
constexpr int kAscent = 25;

// At size n a stroked text stands n + 4 pixels from its top to the baseline:
// size 4 matches the 8-pixel bitmap font, so a digit label fits inside a dot
// of radius 4 to 6, while the user scale of the cursor mark (multiples of
// size 1) has steps fine enough to follow the dot size.
double StrokeUnitsToPixels(int size) { return (size + 4) / static_cast<double>(kAscent); }

struct Scale {
  double x, y;
};

Scale StrokeScale(const TextStyle& style) {
  if (style.size > 0) return {StrokeUnitsToPixels(style.size), StrokeUnitsToPixels(style.size)};
  const double unit = StrokeUnitsToPixels(1);
  return {unit * style.mul_x / style.div_x, unit * style.mul_y / style.div_y};
}

const fonts::StrokeFont* StrokeFontOf(int font) {
  if (font == kSmallFont) return &fonts::kSmallStrokes;
  if (font == kTriplexFont) return &fonts::kTriplexStrokes;
  return nullptr;
}

// Bytes without a stroked glyph take the room of a blank.
const fonts::StrokeGlyph& GlyphOf(const fonts::StrokeFont& font, uint8_t byte) {
  const int index = byte >= fonts::kFirstStrokeChar && byte <= fonts::kLastStrokeChar ? byte : ' ';
  return font.glyphs[index - fonts::kFirstStrokeChar];
}

int StrokeAdvanceUnits(const fonts::StrokeFont& font, const std::string& text) {
  int units = 0;
  for (const char c : text) {
    const fonts::StrokeGlyph& glyph = GlyphOf(font, static_cast<uint8_t>(c));
    units += glyph.right - glyph.left;
  }
  return units;
}

int BitmapSize(const TextStyle& style) { return std::max(style.size, 1); }

int ToPixels(double units, double scale) { return static_cast<int>(std::lround(units * scale)); }

}  // namespace

void Raster::SetTextStyle(int font, int direction, int size) {
  if (font < kDefaultFont || font > kSmallFont) {
    result_ = kInvalidFont;
    return;
  }
  text_style_ = TextStyle{font, direction, std::clamp(size, 1, kMaxSize)};
}

void Raster::SetUserCharSize(int mul_x, int div_x, int mul_y, int div_y) {
  if (mul_x < 0 || mul_y < 0 || div_x < 1 || div_y < 1) return;
  text_style_.size = 0;
  text_style_.mul_x = mul_x, text_style_.div_x = div_x;
  text_style_.mul_y = mul_y, text_style_.div_y = div_y;
}

TextStyle Raster::GetTextStyle() const { return text_style_; }

void Raster::RestoreTextStyle(const TextStyle& style) {
  SetTextStyle(style.font, style.direction, style.size);
  if (style.size == 0) SetUserCharSize(style.mul_x, style.div_x, style.mul_y, style.div_y);
}

int Raster::TextWidth(const std::string& text) const {
  if (const fonts::StrokeFont* font = StrokeFontOf(text_style_.font))
    return ToPixels(StrokeAdvanceUnits(*font, text), StrokeScale(text_style_).x);
  return static_cast<int>(text.size()) * kBitmapCell * BitmapSize(text_style_);
}

int Raster::TextHeight(const std::string&) const {
  if (StrokeFontOf(text_style_.font)) return ToPixels(kAscent, StrokeScale(text_style_).y);
  return kBitmapCell * BitmapSize(text_style_);
}

void Raster::OutTextXY(int x, int y, const std::string& text) {
  if (StrokeFontOf(text_style_.font)) OutStrokeText(x, y, text);
  else OutBitmapText(x, y, text);
}

void Raster::OutBitmapText(int x, int y, const std::string& text) {
  const int size = BitmapSize(text_style_);
  for (const char c : text) {
    const uint8_t(&rows)[kBitmapCell] = fonts::kBitmapGlyphs[static_cast<uint8_t>(c)];
    for (int row = 0; row < kBitmapCell; ++row)
      for (int column = 0; column < kBitmapCell; ++column)
        if (rows[row] & (0x80 >> column))
          for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) Plot(x + column * size + dx, y + row * size + dy, colour_);
    x += kBitmapCell * size;
  }
}

const Raster::StrokeStamp& Raster::StampOf(const std::string& text) {
  const TextStyle& style = text_style_;
  const StampKey key{style.font, style.size, style.mul_x, style.div_x, style.mul_y, style.div_y, text};
  if (const auto found = stamps_.find(key); found != stamps_.end()) return found->second;
  constexpr size_t kMostStamps = 256;
  if (stamps_.size() >= kMostStamps) stamps_.clear();

  StrokeStamp& stamp = stamps_[key];
  const fonts::StrokeFont& font = *StrokeFontOf(style.font);
  const Scale scale = StrokeScale(style);
  int pen_units = 0;  // from the text's left edge to the current glyph's
  for (const char c : text) {
    const fonts::StrokeGlyph& glyph = GlyphOf(font, static_cast<uint8_t>(c));
    bool pen_down = false;
    Point last{0, 0};
    for (int i = 0; i < glyph.count; ++i) {
      const fonts::StrokePoint& point = font.points[glyph.first + i];
      if (point.x == fonts::kPenUp) {
        pen_down = false;
        continue;
      }
      const Point next{ToPixels(pen_units + point.x - glyph.left, scale.x), ToPixels(point.y - kEmTop, scale.y)};
      if (pen_down) stamp.strokes.push_back({last, next});
      last = next;
      pen_down = true;
    }
    pen_units += glyph.right - glyph.left;
  }
  for (const auto& [from, to] : stamp.strokes)
    for (const Point end : {from, to}) {
      stamp.low = {std::min(stamp.low.x, end.x), std::min(stamp.low.y, end.y)};
      stamp.high = {std::max(stamp.high.x, end.x), std::max(stamp.high.y, end.y)};
    }
  // Only texts of a modest size are kept as pixels; large ones are few and cheap enough by lines.
  constexpr int kLargestStamp = 256;
  stamp.by_pixels = stamp.high.x - stamp.low.x <= kLargestStamp && stamp.high.y - stamp.low.y <= kLargestStamp;
  if (stamp.by_pixels)
    for (const auto& [from, to] : stamp.strokes)
      LineSteps(from.x, from.y, to.x, to.y, [&stamp](int x, int y) { stamp.pixels.push_back({x, y}); });
  return stamp;
}

void Raster::OutStrokeText(int x, int y, const std::string& text) {
  const StrokeStamp& stamp = StampOf(text);
  // Where no end of a stroke leaves the 16-bit range, the stamp is the same pixels the lines give.
  const int64_t left = int64_t{x} + stamp.low.x, top = int64_t{y} + stamp.low.y;
  const int64_t right = int64_t{x} + stamp.high.x, bottom = int64_t{y} + stamp.high.y;
  const bool in_range = std::min(left, top) >= -32768 && std::max(right, bottom) <= 32767;
  if (stamp.by_pixels && in_range) {
    for (const Point pixel : stamp.pixels) Plot(x + pixel.x, y + pixel.y, colour_);
  } else {
    for (const auto& [from, to] : stamp.strokes) Line(x + from.x, y + from.y, x + to.x, y + to.y);
  }
}

}  // namespace raster
