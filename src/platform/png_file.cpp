/*
 * Writes pictures as PNG through libpng and reads them back as 8-bit RGB. WriteRows serves both
 * writers. An empty palette means RGB rows with 8 bits per channel; a non-empty one means 4-bit
 * palette indices, stored one per byte and packed by libpng. libpng reports errors by jumping back
 * to the setjmp point, where the structures are freed and a std::runtime_error is thrown. The FILE
 * is closed by its unique_ptr.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/raster/raster.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  return file;
}

}  // namespace

namespace {

// Writes rows of `row_bytes` bytes each: RGB triples, or colour numbers into the palette.
void WriteRows(const std::string& path, int width, int height, const uint8_t* rows, size_t row_bytes,
               const std::vector<png_color>& palette) {
  File file = Open(path, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // info is null both when png could not be made and when only info failed, so this one check
  // covers both cases.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("out of memory writing " + path);
  }
  // libpng jumps back here on any error after this point; this branch frees both structures and
  // turns the failure into an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, file.get());
  const bool indexed = !palette.empty();
  // Bit depth 4 holds sixteen palette colours; RGB uses 8 bits per channel.
  png_set_IHDR(png, info, width, height, indexed ? 4 : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Sixteen colours in long runs pack well without filters and with light compression.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
  }
  png_write_info(png, info);
  // Each row passed in holds one index per byte; packing makes libpng fold two of them into each
  // stored byte.
  if (indexed) png_set_packing(png);
  for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The flush brings out a write error that buffering would otherwise hide until fclose, whose
  // result the deleter discards.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WritePng(const std::string& path, const RgbPicture& picture) {
  // The row stride is three bytes per pixel, and the empty palette selects RGB output.
  WriteRows(path, picture.width, picture.height, picture.rgb.data(), static_cast<size_t>(picture.width) * 3, {});
}

void WriteScreenPng(const std::string& path, const raster::Raster& screen) {
  std::vector<png_color> palette;
  // Each of the 16 palette entries is an EGA colour number turned into RGB; the screen's pixels
  // are one-byte indices into this palette.
  for (uint8_t ega : screen.GetPalette()) {
    const auto rgb = raster::EgaToRgb(ega);
    palette.push_back({rgb[0], rgb[1], rgb[2]});
  }
  WriteRows(path, screen.Width(), screen.Height(), screen.Pixels().data(), static_cast<size_t>(screen.Width()),
            palette);
}

RgbPicture ReadPng(const std::string& path) {
  File file = Open(path, "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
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
  // The update makes the info reflect the transforms above, so each row read below is width * 3
  // bytes.
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  // The buffer is sized from the transformed image, and each row is read straight into its place
  // in it.
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y)
    png_read_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}
