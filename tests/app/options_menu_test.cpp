#include "app/options_menu.h"

#include <gtest/gtest.h>

#include "app/configuration.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "test_support.h"
#include "toolkit/display.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {

constexpr int kMenuRow = 23;  // the bottom row at the menu's dot size of 8 on a 640 x 480 screen

// The program as it stands in the editor, with a configuration file, and keys
// for the menu.
struct Menu {
  ScratchFolder folder;
  HeadlessMachine machine;
  explicit Menu(const std::string& keys, const std::string& config = "") : machine(keys) {
    if (!config.empty()) WriteFileText("plinka.cfg", config);
    InitToolkit("PLINKA");
    LoadConfiguration();
    LoadToolkitSettings();
    StartGraphics();
    RedrawGrid();
  }
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText("plinka.cfg"));
    for (std::string line; std::getline(in, line, '\n');) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
  }
};

std::string Config(int fill_of_octave_4, int colour_of_ab) {
  return DosLines({"TRUE", "TRUE", "0", "2", "1", "4", std::to_string(fill_of_octave_4).c_str(), "1", "2", "3", "4",
                   "5", "6", "9", "10", "11", "12", "13", std::to_string(colour_of_ab).c_str()});
}

std::string Keys(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key + " ";
  return keys;
}

// Item 12 is Ab, item 17 octave 4. Enter steps a colour up to 15 and then to 1,
// a pattern up to 11 and then to 0; Left and Right stop at the ends.
TEST(OptionsMenu, EnterStepsTheSelectedItem) {
  const struct {
    std::string keys;
    int fill, colour;  // before
    int fill_after, colour_after;
  } cases[] = {
      {Keys("Right", 11) + "Enter", 5, 14, 5, 15},
      {Keys("Right", 11) + "Enter Enter", 5, 14, 5, 1},
      {Keys("Right", 11) + "Enter", 5, 0, 5, 1},
      {Keys("Right", 16) + "Enter", 10, 14, 11, 14},
      {Keys("Right", 16) + "Enter Enter", 10, 14, 0, 14},
      {Keys("Right", 20) + "Enter", 5, 14, 6, 14},
      {Keys("Right", 11) + Keys("Left", 14) + Keys("Right", 11) + "Enter", 5, 14, 5, 15},
  };
  for (const auto& c : cases) {
    Menu menu(c.keys + " Esc", Config(c.fill, c.colour));
    OptionsMenu();
    EXPECT_EQ(Grid.OctaveFillTable[4], c.fill_after) << c.keys;
    for (int octave = 0; octave < 5; ++octave)
      EXPECT_EQ(Grid.NoteColourTable[12 + 12 * octave], c.colour_after) << c.keys;
    const auto lines = menu.FileLines();
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[6], std::to_string(c.fill_after)) << c.keys;
    EXPECT_EQ(lines[18], std::to_string(c.colour_after)) << c.keys;
  }
}

TEST(OptionsMenu, LeftOnTheFirstItemStaysThere) {
  Menu menu("Left Enter Esc");
  OptionsMenu();
  EXPECT_EQ(Grid.NoteColourTable[1], 2);
}

// The Esc that leaves is itself a key the menu read, so the file is always written.
TEST(OptionsMenu, LeavingWritesTheFileEvenWithoutAChange) {
  Menu menu("Esc", "FALSE\r\nTRUE\r\n3\r\n");
  OptionsMenu();
  EXPECT_EQ(ReadFileText("plinka.cfg"), DosLines({"FALSE", "TRUE", "3", "2", "1", "4", "5", "1", "2", "3", "4", "5",
                                                  "6", "9", "10", "11", "12", "13", "14"}));
  EXPECT_FALSE(Toolkit.SettingsChanged);
  EXPECT_FALSE(Toolkit.QuitRequested);
}

TEST(OptionsMenu, SwitchesToggledInTheMenuAreWritten) {
  Menu menu("F2 F3 F3 F3 Esc");
  OptionsMenu();
  EXPECT_EQ(menu.FileLines()[0], "FALSE");
  EXPECT_EQ(menu.FileLines()[1], "FALSE");
}

// The drawing comes back whole: the cells that carried the items keep their
// notes, and the grid has as many rows and columns as fit its dot size.
TEST(OptionsMenu, DrawingComesBackRefitted) {
  Menu menu("Right Enter Esc");
  Grid.ColumnCount = Grid.RowCount = 10;
  Grid.DotSize = 10;
  for (int column = 1; column <= 18; ++column) {
    Cell(column, kMenuRow) = GridCell{static_cast<int8_t>(column % 3 - 1), static_cast<NoteNumber>(column * 3), 1};
    Cell(column, kMenuRow - 1).note = static_cast<NoteNumber>(column);
  }
  OptionsMenu();
  EXPECT_EQ(Grid.DotSize, 10);
  EXPECT_EQ(Grid.ColumnCount, 27);
  EXPECT_EQ(Grid.RowCount, 19);
  for (int column = 1; column <= 18; ++column) {
    EXPECT_EQ(Cell(column, kMenuRow).note, column * 3) << column;
    EXPECT_EQ(Cell(column, kMenuRow).template_note, column % 3 - 1) << column;
    EXPECT_EQ(Cell(column, kMenuRow - 1).note, column) << column;
  }
  EXPECT_EQ(Display.TextCellWidth, 8);
  EXPECT_EQ(Display.TextCellHeight, 8);
  EXPECT_EQ(Grid.CursorColumn, 1);
  EXPECT_EQ(Grid.CursorRow, 1);
}

// A template label drawn last leaves its stroked font selected; the menu is
// still laid out in the program's own text style.
TEST(OptionsMenu, LaidOutInTheProgramsTextStyle) {
  Menu menu("Esc");
  Cell(1, 1).template_note = 5;
  DrawCell(1, 1);
  OptionsMenu();
  EXPECT_EQ(Display.TextCellWidth, 8);
  EXPECT_EQ(Grid.DotSize, 6);
}

}  // namespace
