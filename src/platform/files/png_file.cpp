#include "platform/files/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/files/pending_file.h"
#include "platform/raster/raster.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  return file;
}

// libpng's own complaints go no further: an error ends the call that met it
// through its jump buffer, and the caller says what failed in one line.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

// Writes `height` rows, each handed out by `row(y)`: RGB triples, or two
// colour numbers into the palette a byte. The file is made whole in memory
// and put in place at once, so a failed write leaves no cut-off picture.
// A row of palette indices, one a byte, as PNG keeps four-bit ones: two a byte.
const uint8_t* Packed(const uint8_t* index, size_t width, std::vector<uint8_t>& packed) {
  packed.resize((width + 1) / 2);
  for (size_t x = 0; x < width; x += 2)
    packed[x / 2] = static_cast<uint8_t>(index[x] << 4 | (x + 1 < width ? index[x + 1] : 0));
  return packed.data();
}

// quick: a screenshot, written while the program waits; else packed as tight as zlib goes.
template <typename Row>
void WriteRows(const std::string& path, int width, int height, Row row, const std::vector<png_color>& palette,
               bool quick) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory writing " + path);
  }
  const auto bytes = std::make_unique<std::string>();  // not itself changed after setjmp
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  png_set_write_fn(png, bytes.get(), AppendBytes, NoFlush);
  const bool indexed = !palette.empty();
  png_set_IHDR(png, info, width, height, indexed ? 4 : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (quick) {
    // Sixteen colours in long runs pack well without filters and with light
    // compression. A 16 KB window still reaches dozens of rows back, and
    // keeps the compressor's memory small enough to be reused from one
    // screenshot to the next rather than handed back and fetched afresh.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    png_set_compression_window_bits(png, 14);
    png_set_compression_mem_level(png, 6);
  } else {
    png_set_compression_level(png, 9);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  PendingFile::WriteWhole(path, *bytes);
}

}  // namespace

// Sixteen colours or fewer (an icon, a printed page) are written with a
// palette, four bits a pixel: a fraction of the bytes, the same pixels.
void WritePng(const std::string& path, const RgbPicture& picture) {
  const size_t width = picture.width, pixels = width * picture.height;
  std::vector<png_color> palette;
  std::vector<uint8_t> indices(pixels);
  for (size_t i = 0; i < pixels && palette.size() <= 16; ++i) {
    const png_color colour{picture.rgb[i * 3], picture.rgb[i * 3 + 1], picture.rgb[i * 3 + 2]};
    const auto same = [&](const png_color& c) {
      return c.red == colour.red && c.green == colour.green && c.blue == colour.blue;
    };
    const auto found = std::find_if(palette.begin(), palette.end(), same);
    indices[i] = static_cast<uint8_t>(found - palette.begin());
    if (found == palette.end()) palette.push_back(colour);
  }
  if (palette.size() > 16) {
    const auto rgb_row = [&](int y) { return picture.rgb.data() + y * width * 3; };
    WriteRows(path, picture.width, picture.height, rgb_row, {}, false);
    return;
  }
  std::vector<uint8_t> packed;
  auto packed_row = [&](int y) { return Packed(indices.data() + y * width, width, packed); };
  WriteRows(path, picture.width, picture.height, packed_row, palette, false);
}

void WriteScreenPng(const std::string& path, const raster::Raster& screen) {
  std::vector<png_color> palette;
  for (uint8_t ega : screen.GetPalette()) {
    const auto rgb = raster::EgaToRgb(ega);
    palette.push_back({rgb[0], rgb[1], rgb[2]});
  }
  const size_t width = screen.Width();
  std::vector<uint8_t> packed;
  auto packed_row = [&](int y) { return Packed(screen.Pixels().data() + y * width, width, packed); };
  WriteRows(path, screen.Width(), screen.Height(), packed_row, palette, true);
}

RgbPicture ReadPng(const std::string& path) {
  File file = Open(path, "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error("out of memory reading " + path);
  }
  RgbPicture picture;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("cannot read " + path);
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Whatever the stored form, hand back 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y)
    png_read_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}
