/*
 * Checks the status line built by ComposeStatusLine on a headless screen. The text holds the edit
 * mode, the colour name, FLASH while recording, tempo times 100, Trans times 10, the file name and
 * kMakersNotice, and is cut to 80 characters. The line is drawn as a red bar with white text in
 * the bottom eight pixel rows, and the caller's colour is kept.
 */
#include "app/status_line.h"

#include <gtest/gtest.h>

#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "test_support.h"

namespace {

struct StatusScreen : HeadlessMachine {
  StatusScreen() { StartGraphics(); }
};

}  // namespace

TEST(ComposeStatusLine, StartValues) {
  StatusScreen screen;
  ComposeStatusLine();
  EXPECT_EQ(StatusLine.StatusText, std::string("Move   RED Tempo: 150 Trans 34 plinka") + kMakersNotice);
  // The 37 characters before the notice plus its 36 make 73.
  EXPECT_EQ(StatusLine.StatusText.size(), 73u);
  EXPECT_EQ(std::string(kMakersNotice).size(), 36u);
  EXPECT_EQ(std::string(kMakersNotice).substr(0, 2), "  ");
}

TEST(ComposeStatusLine, FlashRestAndFloors) {
  StatusScreen screen;
  Flash.FlashRecording = true;
  Grid.CurrentPitchClass = 0;
  Grid.EditMode = Erase;
  Timing.Tempo = 0.1;
  Timing.Trans = 0.1;
  ComposeStatusLine();
  EXPECT_EQ(StatusLine.StatusText.substr(0, 34), "Erase  BLACK FLASH Tempo: 10 Trans");
  EXPECT_NE(StatusLine.StatusText.find("Trans 1 plinka"), std::string::npos);
}

TEST(ComposeStatusLine, LongTextIsCutAt80) {
  StatusScreen screen;
  Flash.FlashRecording = true;
  Grid.CurrentPitchClass = 11;  // LIGHTPURPLE
  // A name this long takes the text past 80 characters, so only the cut is checked, not the
  // ending.
  DrawingFiles.CurrentFileName = "averyveryverylongname12345.pic";
  ComposeStatusLine();
  EXPECT_EQ(StatusLine.StatusText.size(), 80u);
  EXPECT_EQ(StatusLine.StatusText.substr(0, 31), "Move   LIGHTPURPLE FLASH Tempo:");
}

TEST(ShowStatusLine, RedBarWithWhiteTextInTheBottomRow) {
  StatusScreen screen;
  raster::Raster& gfx = Gfx();
  gfx.SetColour(3);
  ComposeStatusLine();
  EXPECT_EQ(StatusLine.StatusY, 471);
  EXPECT_EQ(gfx.GetColour(), 3);  // the caller's colour is kept
  int red = 0, white = 0;
  for (int y = 471; y <= 478; ++y)
    for (int x = 0; x < 640; ++x) {
      red += gfx.GetPixel(x, y) == 4;
      white += gfx.GetPixel(x, y) == 15;
    }
  EXPECT_GT(white, 100);
  // Every pixel of rows 471 to 478 is red (4) or white (15), so the bar fills all 640 × 8 = 5120
  // of them.
  EXPECT_EQ(red + white, 640 * 8);
  // The row just above the bar is left untouched.
  EXPECT_EQ(gfx.GetPixel(320, 470), 0);
}
