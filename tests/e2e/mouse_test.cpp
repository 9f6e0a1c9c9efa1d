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

// A click made on a screen that never reads the buttons (help, a question, the
// options menu) is dropped when it closes; it must not paint a dot in the
// editor afterwards, where nobody aimed it. A click after the screen has
// closed still paints.
TEST(Mouse, ClicksOnScreensThatDoNotReadTheButtonsAreDropped) {
  const struct {
    const char* name;
    const char* open;
    const char* close;
  } screens[] = {
      {"help", "F1", "Esc"},
      {"a question", "F4", "Esc"},
      {"the options menu", "Shift-F7", "Esc"},
  };
  const std::string dropped = " click:" + std::to_string(CellX(10)) + "," + std::to_string(CellY(10));
  const std::string kept = " click:" + std::to_string(CellX(20)) + "," + std::to_string(CellY(20));
  for (const auto& screen : screens) {
    const std::string keys = std::string("d wait:200 ") + screen.open + " wait:500" + dropped + " wait:500 " +
                             screen.close + " wait:500" + kept + " wait:500";
    const ProgramRun run =
        RunPlinkart({"--headless", "--mouse", "--seed", "1", "--keys", keys, "--screenshot", "s.png"});
    ASSERT_EQ(run.exit_code, 0) << screen.name << ": " << run.err;
    const RgbPicture shot = Shot(run, "s.png");
    EXPECT_EQ(ColourAt(shot, CellX(10), CellY(10)), 0) << "a click on " << screen.name << " painted a dot";
    EXPECT_NE(ColourAt(shot, CellX(20), CellY(20)), 0) << "the click after " << screen.name << " closed";
  }
}
