// PNG pictures of the screen (screenshots) and reading them back (tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, row by row
};

// Throws std::runtime_error when the file cannot be written or read.
void WritePng(const std::string& path, const RgbPicture& picture);
RgbPicture ReadPng(const std::string& path);
