// The mouse while the program is busy: clicks made during chords are kept
// until the program reads the buttons, so none is lost.
#include <gtest/gtest.h>

#include "e2e/run_program.h"

namespace {

// Cell centres on the VGA screen with the start grid (40 x 30, dot size 6).
int CellX(int column) { return 9 + (column - 1) * 15; }
int CellY(int row) { return 8 + (row - 1) * 14; }

// Three players sound a chord of about half a second each step, and the
// editor reads the buttons only between steps; ten clicks come faster than
// that, each on its own cell far from the players, and each cell is painted.
TEST(Mouse, NoClickIsLostWhilePlayersRun) {
  std::string keys = "d Right Right Right Right Right m F5 F5 F5 F6 wait:5000";
  for (int column = 2; column <= 20; column += 2)
    keys += " click:" + std::to_string(CellX(column)) + "," + std::to_string(CellY(20)) + " wait:150";
  const ProgramRun run = RunPlinkart({"--headless", "--mouse", "--seed", "1", "--keys", keys, "--screenshot", "s.png"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const RgbPicture shot = Shot(run, "s.png");
  for (int column = 2; column <= 20; column += 2)
    EXPECT_NE(ColourAt(shot, CellX(column), CellY(20)), 0) << "cell (" << column << ", 20) was clicked";
  for (int column = 3; column <= 19; column += 2)
    EXPECT_EQ(ColourAt(shot, CellX(column), CellY(20)), 0) << "cell (" << column << ", 20) was not";
}

}  // namespace
