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

TEST(ScreenPng, AFileThatCannotBeMadeIsReported) {
  raster::Raster screen;
  screen.InitGraph(kVGA, 2);
  EXPECT_THROW(WriteScreenPng(::testing::TempDir() + "no-such-folder/shot.png", screen), std::runtime_error);
}

}  // namespace
