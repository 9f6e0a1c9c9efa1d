// Ctrl-Z and Ctrl-Y on the headless machine, the whole program running: each
// command's change to the drawing is taken back and made again, cell by cell.
#include <gtest/gtest.h>

#include "grid/grid_history.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "test_support.h"

namespace {

// Chords of one note (the editor's) that the run sounded.
class NoteCountingMachine : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    ++chords;
    HeadlessPlatform::SpeakerLevels(levels);
  }
  int chords = 0;
};

struct KeysRun {
  GridSnapshot drawing;
  int chords = 0;
};

// Runs the program on keys in a folder of its own; gives the drawing it left.
KeysRun RunKeys(const std::string& keys, bool mouse = false) {
  ScratchFolder folder;
  StringSink console;
  HeadlessOptions options;
  options.script = ParseKeyScript(keys);
  options.console = &console;
  options.mouse = mouse;
  NoteCountingMachine machine(std::move(options));
  EXPECT_EQ(RunProgram(machine, ""), 0) << keys;
  return {TakeGridSnapshot(), machine.chords};
}

// The cells that differ between two drawings, as "column,row" for the message.
std::string Differences(const GridSnapshot& a, const GridSnapshot& b) {
  std::string cells;
  for (int column = 0; column < kGridColumns; ++column)
    for (int row = 0; row < kGridRows; ++row) {
      const GridCell &x = a.cells[column][row], &y = b.cells[column][row];
      if (x.note != y.note || x.painted != y.painted || x.template_note != y.template_note)
        cells += " " + std::to_string(column) + "," + std::to_string(row);
    }
  if (a.layout != b.layout) cells += " and the size or shape";
  return cells;
}

}  // namespace

TEST(Undo, EveryEditorCommandIsUndoneAndRedoneCellByCell) {
  const int click_x = 9 + 4 * 15, click_y = 8 + 2 * 14;  // the centre of cell (5, 3)
  const struct {
    const char* what;
    std::string before, command;
    bool mouse = false;
  } cases[] = {
      {"note key", "4 Right", "7"},
      {"rest key", "4", "0"},
      {"Enter", "Right", "Enter"},
      {"Enter of a rest", "4 F2 0", "Enter"},
      {"mouse click", "m", "wait:500 click:" + std::to_string(click_x) + "," + std::to_string(click_y) + " wait:400 m",
       true},
      {"Draw mode, one key", "", "d"},
      {"Draw mode, a held key paints a line", "d", "Right Right Right Right"},
      {"Draw mode, a held diagonal", "d", "PgDn PgDn PgDn"},
      {"Erase mode empties", "4 Right 5 Left", "e"},
      {"Erase mode, a held key", "4 Right 5 Right 6 Right 7 e", "Left Left Left"},
      {"transposition", "4 Right 5 Right 0", "= \"12\" Enter"},
      {"recolouring", "4 Right 5 Right 4", "F8 4 2"},
      {"erasing the screen", "4 Right 5 Down 6", "F10 y"},
      {"loading a picture", "4 Right 5", "F4 \"CHORDS\" Enter"},
      {"loading a template", "4", "Shift-F4 \"HEART\" Enter"},
      {"grid size", "4 Right 5", "F7 n \"10\" \"12\" Enter"},
      {"dot size", "4", "F7 y \"12\""},
      {"shape", "4", "T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string start = "m " + c.before + " ";  // "m" first: the title show is skipped
    const GridSnapshot before = RunKeys(start, c.mouse).drawing;
    const GridSnapshot after = RunKeys(start + c.command, c.mouse).drawing;
    ASSERT_NE(Differences(before, after), "") << "the command changed nothing";
    EXPECT_EQ(Differences(before, RunKeys(start + c.command + " Ctrl-Z", c.mouse).drawing), "");
    EXPECT_EQ(Differences(after, RunKeys(start + c.command + " Ctrl-Z Ctrl-Y", c.mouse).drawing), "");
    EXPECT_EQ(Differences(before, RunKeys(start + c.command + " Ctrl-Z Ctrl-Y Ctrl-Z", c.mouse).drawing), "");
  }
}

TEST(Undo, StepsGoBackOneCommandAtATime) {
  const GridSnapshot one = RunKeys("m 4").drawing;
  const GridSnapshot two = RunKeys("m 4 Right 5").drawing;
  const GridSnapshot three = RunKeys("m 4 Right 5 Right 6").drawing;
  EXPECT_EQ(Differences(two, RunKeys("m 4 Right 5 Right 6 Ctrl-Z").drawing), "");
  EXPECT_EQ(Differences(one, RunKeys("m 4 Right 5 Right 6 Ctrl-Z Ctrl-Z").drawing), "");
  EXPECT_EQ(Differences(three, RunKeys("m 4 Right 5 Right 6 Ctrl-Z Ctrl-Z Ctrl-Y Ctrl-Y Ctrl-Y").drawing), "")
      << "a redo beyond the newest step does nothing";
  RunKeys("m 4 Ctrl-Z Ctrl-Z Ctrl-Z");
  EXPECT_EQ(Cell(1, 1).note, -1) << "an undo beyond the oldest step does nothing";
  // A new change after an undo ends the redo steps.
  RunKeys("m 4 Right 5 Ctrl-Z 7 Ctrl-Y");
  EXPECT_EQ(Cell(2, 1).note, 31);
}

TEST(Undo, SeparateKeysAndAChangeOfKeyEndAHeldLine) {
  // Right Right paints (2,1) and (3,1) as one step; Down paints (3,2) as another.
  RunKeys("m d Right Right Down Ctrl-Z");
  EXPECT_EQ(Cell(3, 1).note, 28);
  EXPECT_EQ(Cell(3, 2).note, -1);
  RunKeys("m d Right Right Down Ctrl-Z Ctrl-Z");
  EXPECT_EQ(Cell(1, 1).note, 28) << "the \"d\" key's own paint is a step of its own";
  EXPECT_EQ(Cell(2, 1).note, -1);
  EXPECT_EQ(Cell(3, 1).note, -1);
  // An undo ends the line too: the next Right is a step of its own.
  RunKeys("m d Right Right Ctrl-Z Ctrl-Y Right Ctrl-Z");
  EXPECT_EQ(Cell(3, 1).note, 28);
  EXPECT_EQ(Cell(4, 1).note, -1);
}

TEST(Undo, TheKeysPaintNothingSoundNothingAndLeaveTheRestAlone) {
  // In Draw mode every other key repaints the cursor cell and sounds it.
  const KeysRun run = RunKeys("m d Right Ctrl-Z");
  EXPECT_EQ(Cell(2, 1).note, -1) << "the cursor cell stays empty";
  EXPECT_EQ(Grid.CursorColumn, 2);
  EXPECT_EQ(run.chords, 2) << "\"d\" and Right sounded; Ctrl-Z did not";
  RunKeys("m e 4 Right 5 e Ctrl-Z");
  EXPECT_EQ(Cell(2, 1).note, 29) << "Erase mode empties nothing on Ctrl-Z";

  // Timing, flash path and players are not the drawing's.
  RunKeys("m 4 F4 \"CHORDS\" Enter F9 Right Down F9 +");
  const double tempo = Timing.Tempo;
  const size_t path_cells = Flash.FlashPath.size();
  RunKeys("m 4 F4 \"CHORDS\" Enter F9 Right Down F9 + Ctrl-Z Ctrl-Z");
  EXPECT_EQ(Cell(1, 1).note, -1) << "the load and the note key were undone";
  EXPECT_DOUBLE_EQ(Timing.Tempo, tempo);
  EXPECT_EQ(Flash.FlashPath.size(), path_cells);
  RunKeys("m 4 F6 wait:1200 Ctrl-Z wait:600 m");
  EXPECT_EQ(Cell(1, 1).note, -1);
  EXPECT_TRUE(Players.PlayersRunning);
}

TEST(Undo, AThousandStepsBack) {
  // "4", then 1,000 changes between "5" and "6": undoing 1,000 steps reaches the "4",
  // whose own step is the one that fell out of the history.
  std::string keys = "m 4";
  for (int i = 0; i < 1000; ++i) keys += i % 2 ? " 6" : " 5";
  for (int i = 0; i < 1001; ++i) keys += " Ctrl-Z";
  RunKeys(keys);
  EXPECT_EQ(Cell(1, 1).note, 28);
  EXPECT_EQ(History.Undo.size(), 0u);
  EXPECT_EQ(History.Redo.size(), kGridHistorySteps);
}
