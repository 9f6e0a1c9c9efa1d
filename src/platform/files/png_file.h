// PNG pictures of the screen (screenshots) and reading them back (tests).
// The page's build has no PNG library: page/stand_in_png_file.cpp stands in for
// png_file.cpp there (cmake/web.cmake, PAGE_STANDS_IN_FOR) and refuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, row by row
};

namespace raster {
class Raster;
}

// Throws std::runtime_error when the file cannot be written or read.
void WritePng(const std::string& path, const RgbPicture& picture);
// The screen as it is shown, as a 16-colour indexed PNG: small and quick to write.
void WriteScreenPng(const std::string& path, const raster::Raster& screen);
RgbPicture ReadPng(const std::string& path);
