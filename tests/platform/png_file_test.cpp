#include "platform/files/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/raster/raster.h"

namespace {

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".png";
}

// Two colour numbers share a byte in the file: every colour must come back
// on either side of a pair, on every screen size, through the palette in use.
TEST(ScreenPng, ReadsBackAsTheScreenShowsThroughItsPalette) {
  const std::string path = TempPath("screen_png");
  struct Mode {
    int driver, mode;
  };
  for (const Mode mode : {Mode{kCGA, 0}, Mode{kEGA, 1}, Mode{kVGA, 2}, Mode{kIBM8514, 1}}) {
    raster::Raster screen;
    screen.InitGraph(mode.driver, mode.mode);
    SCOPED_TRACE(std::to_string(screen.Width()) + " x " + std::to_string(screen.Height()));
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) screen.PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    screen.SetPaletteEntry(3, 36);
    screen.SetPaletteEntry(14, 9);

    WriteScreenPng(path, screen);
    const RgbPicture picture = ReadPng(path);
    EXPECT_EQ(picture.width, screen.Width());
    EXPECT_EQ(picture.height, screen.Height());
    EXPECT_TRUE(picture.rgb == screen.ToRgb());
  }
  std::remove(path.c_str());
}

// A picture of sixteen colours or fewer is written with a palette (an icon
// a quarter of the size), more as RGB; both read back pixel for pixel, at
// an odd width too, whose last pixel has a byte of its own.
TEST(Png, APictureReadsBackWhateverItsColours) {
  const std::string path = TempPath("picture_png");
  for (const int colours : {1, 16, 17, 300}) {
    SCOPED_TRACE(colours);
    RgbPicture picture{37, 11, {}};
    for (int i = 0; i < picture.width * picture.height; ++i) {
      const int colour = i % colours;
      picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), 7});
    }
    WritePng(path, picture);
    const RgbPicture read = ReadPng(path);
    EXPECT_EQ(read.width, picture.width);
    EXPECT_EQ(read.height, picture.height);
    EXPECT_TRUE(read.rgb == picture.rgb);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    uint8_t header[26] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    EXPECT_EQ(header[25], colours <= 16 ? 3 : 2) << "IHDR colour type: 3 a palette, 2 RGB";
  }
  std::remove(path.c_str());
}

TEST(ScreenPng, AFileThatCannotBeMadeIsReported) {
  raster::Raster screen;
  screen.InitGraph(kVGA, 2);
  EXPECT_THROW(WriteScreenPng(::testing::TempDir() + "no-such-folder/shot.png", screen), std::runtime_error);
}

}  // namespace
