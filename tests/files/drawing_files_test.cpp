/*
 * Exercises the drawing-file writer and reader, the save and load commands and the file chooser on
 * a headless machine whose key script answers the questions they ask. Each test builds a
 * FilesMachine in a scratch folder holding an empty drawing folder, with graphics started and the
 * empty grid drawn, so saves have somewhere to write and prompts a screen to appear on. Tests set
 * the shared Grid, Timing and Flash state directly and call DrawingText, ApplyDrawingText,
 * SaveDrawing or LoadDrawing. They then check that state, the bytes on disk and the folder's
 * listing. A key still waiting, or CloseRequested thrown on a further read, shows how many answers
 * a call used.
 */
#include "files/drawing_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/status_line.h"
#include "e2e/run_program.h"
#include "files/drawing_folder.h"
#include "files/file_chooser.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "test_support.h"
#include "toolkit/display.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

namespace fs = std::filesystem;

namespace {

// A started program with its empty grid on screen, in an empty folder that
// holds an empty drawing folder.
struct FilesMachine {
  // The scratch folder is declared first, so it exists before the machine starts and is torn down
  // after the machine.
  ScratchFolder folder;
  HeadlessMachine machine;
  // The keys become the machine's script and supply the answers to any question a save or load
  // asks.
  explicit FilesMachine(const std::string& keys = "") : machine(keys) {
    fs::create_directory(kDrawingFolder);
    StartGraphics();
    RedrawGridAndStatusLine();
  }
};

fs::path Stored(const std::string& name) { return fs::path(kDrawingFolder) / name; }

// The names are sorted, so comparisons do not depend on the order the directory returns.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Columns cycle through 1..120 and rows through 1..80, so every node lies inside the largest grid;
// entry 125 is (6, 46).
void SetPath(int entries) {
  FlashNodes path;
  for (int i = 0; i < entries; ++i)
    path.push_back({static_cast<uint8_t>(i % 120 + 1), static_cast<uint8_t>(i % 80 + 1)});
  Flash.FlashPath = path;
}

// The example drawing: 3 x 2, Tempo 1.5, Trans 3.4, circles, a path of two cells.
void SetExampleDrawing() {
  Grid.ColumnCount = 3;
  Grid.RowCount = 2;
  Timing.Tempo = 1.5;
  Timing.Trans = 3.4;
  Grid.DotShape = Circle;
  // -1 is an empty cell; the other values are note numbers. Row 1 has notes in columns 2 and 3,
  // and row 2 in column 1.
  const int notes[2][3] = {{-1, 5, 17}, {29, -1, -1}};
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 3; ++column)
      Cell(column, row).note = static_cast<NoteNumber>(notes[row - 1][column - 1]);
  Flash.FlashPath = {{2, 1}, {3, 1}};
}

}  // namespace

TEST(DrawingText, ExampleDrawingIsWrittenByteForByte) {
  FilesMachine files;
  SetExampleDrawing();
  // Lines end in CRLF and timing is written in 10-digit exponent form. Each grid row ends in two
  // spaces, and the path's pairs each end in a space, with no line end after the last one.
  EXPECT_EQ(DrawingText(),
            "s 3 2\r\nt  1.5000000000E+00  3.4000000000E+00\r\nCIRCLE\r\n-1 5 17  \r\n29 -1 -1  \r\nf\r\n2 1 3 1 ");
}

TEST(DrawingText, PathLinesHoldNineteenThenTwentyEntries) {
  struct Case {
    int entries;
    std::vector<int> line_entries;  // entries on each path line
    bool ends_with_line_end;
  };
  // With 0 entries the text ends at the CRLF after "f". Nineteen entries fill the first line,
  // which still ends in CRLF. Twenty entries spill one onto an unterminated second line, and 45
  // splits as 19 + 20 + 6.
  const Case cases[] = {{0, {}, true}, {19, {19}, true}, {20, {19, 1}, false}, {45, {19, 20, 6}, false}};
  FilesMachine files;
  for (const Case& c : cases) {
    SetPath(c.entries);
    const std::string text = DrawingText();
    // The + 5 skips the CRLF, "f" and CRLF in front of the path.
    const std::string path = text.substr(text.find("\r\nf\r\n") + 5);
    std::vector<int> counts;
    for (size_t start = 0; start < path.size();) {
      const size_t end = std::min(path.find("\r\n", start), path.size());
      const std::string line = path.substr(start, end - start);
      // Each entry is "column row ", which has two spaces. A full line's extra trailing space is
      // dropped by the halving: 39 spaces count as 19 entries.
      counts.push_back(static_cast<int>(std::count(line.begin(), line.end(), ' ')) / 2);
      if (end < path.size()) { EXPECT_EQ(line.substr(line.size() - 2), "  ") << "a full line ends in one more space"; }
      // start moves past the CRLF. When no CRLF is left, end equals path.size() and the loop
      // stops.
      start = end + 2;
    }
    EXPECT_EQ(counts, c.line_entries) << c.entries << " entries";
    EXPECT_EQ(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n", c.ends_with_line_end) << c.entries;
  }
}

TEST(DrawingFiles, FullGridWithEveryNoteAndALongPathComesBackExactly) {
  FilesMachine files;
  Grid.ColumnCount = 120;
  Grid.RowCount = 80;
  FitDotSizeToGrid();
  Timing.Tempo = 2.35;
  Timing.Trans = 1.7;
  Grid.DotShape = Triangle;
  // The notes cover -1 to 60 across the grid; cell (1, 1) gets (7 + 3) % 62 - 1 = 9.
  auto note_at = [](int column, int row) { return (column * 7 + row * 3) % 62 - 1; };  // -1..60
  for (int column = 1; column <= 120; ++column)
    for (int row = 1; row <= 80; ++row) Cell(column, row).note = static_cast<NoteNumber>(note_at(column, row));
  SetPath(333);
  const FlashNodes path = Flash.FlashPath;
  SaveDrawing(Picture, "big");
  EXPECT_EQ(DrawingFiles.CurrentFileName, "big.pic");
  ASSERT_TRUE(fs::exists(Stored("big.pic")));

  // Each load starts from a wiped 40 by 30 square grid with default timing, so every value checked
  // afterwards must have come from the file.
  for (const DrawingKind kind : {Template, Picture}) {
    WipeGrid();
    Grid.ColumnCount = 40;
    Grid.RowCount = 30;
    Timing = TempoState{};
    Grid.DotShape = Square;
    LoadDrawing(kind, "big.pic");
    EXPECT_EQ(Grid.ColumnCount, 120);
    EXPECT_EQ(Grid.RowCount, 80);
    EXPECT_DOUBLE_EQ(Timing.Tempo, 2.35);
    EXPECT_DOUBLE_EQ(Timing.Trans, 1.7);
    EXPECT_EQ(Grid.DotShape, Triangle);
    ASSERT_EQ(Flash.FlashPath.size(), path.size());
    EXPECT_TRUE(
        std::equal(path.begin(), path.end(), Flash.FlashPath.begin(),
                   [](const FlashNode& a, const FlashNode& b) { return a.Column == b.Column && a.Row == b.Row; }));
    int wrong = 0;
    for (int column = 1; column <= 120; ++column)
      for (int row = 1; row <= 80; ++row) {
        const int note = note_at(column, row);
        const GridCell& cell = Cell(column, row);
        // A picture load sets both note fields to the file's note and marks the cell painted when
        // it holds a note. A template load keeps the note in one field only, with -1 in the other
        // and nothing painted.
        const GridCell want =
            kind == Picture ? GridCell{int8_t(note), int8_t(note), int8_t(note != -1)} : GridCell{int8_t(note), -1, 0};
        wrong += cell.template_note != want.template_note || cell.note != want.note || cell.painted != want.painted;
      }
    EXPECT_EQ(wrong, 0) << (kind == Picture ? "picture" : "template");
  }
  SaveDrawing(Picture, "again");
  // Saving the loaded picture again must give the same bytes, so nothing is lost or reformatted
  // across a round trip.
  EXPECT_TRUE(ReadFileText(Stored("big.pic")) == ReadFileText(Stored("again.pic")))
      << "a loaded picture saves the same file";
}

TEST(DrawingFiles, ReaderTakesBothLineEndsAndPlacesRowsAfterAGLine) {
  FilesMachine files;
  // "g 3 4" puts the next row line at column 3 of row 4. The following row line starts again at
  // column 1 of the next row, and "S" picks the square shape.
  for (const char* text : {"s 4 6\r\nS\r\ng 3 4\r\n1 2 \r\n\r\n7\r\nf\r\n", "s 4 6\nS\ng 3 4\n1 2\n\n7\nf\n"}) {
    WipeGrid();
    ApplyDrawingText(Picture, text);
    EXPECT_EQ(Grid.ColumnCount, 4);
    EXPECT_EQ(Grid.RowCount, 6);
    EXPECT_EQ(Grid.DotShape, Square);
    EXPECT_EQ(Cell(3, 4).note, 1);
    EXPECT_EQ(Cell(4, 4).note, 2);
    EXPECT_EQ(Cell(1, 5).note, 7) << "the next row starts at column 1; a blank line is skipped";
    EXPECT_TRUE(Flash.FlashPath.empty());
  }
}

TEST(DrawingFiles, MalformedFilesLoadWithoutWritingOutsideTheGrid) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void()> check;
  };
  // 1000 words in a row and 300 row lines both run past the 120 by 80 limits. The junk is 4000
  // bytes from a fixed formula, so every run sees the same input.
  std::string wide_row;
  for (int i = 0; i < 1000; ++i) wide_row += "7 ";
  std::string many_rows = "s 120 80\n";
  for (int i = 0; i < 300; ++i) many_rows += "5\n";
  std::string junk;
  for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
  const Case cases[] = {
      {"huge size", "s 1000 500\n",
       [] {
         EXPECT_EQ(Grid.ColumnCount, 120);
         EXPECT_EQ(Grid.RowCount, 80);
       }},
      {"negative size, and one no whole number can hold", "s -5 99999999999\n",
       [] {
         EXPECT_EQ(Grid.ColumnCount, 1);
         EXPECT_EQ(Grid.RowCount, 1);
       }},
      {"size with no numbers", "s\n", [] { EXPECT_EQ(Grid.ColumnCount, 1); }},
      {"g far outside", "g 200 3\n4\ng 3 -7\n5\ng 0 0\n6\n",
       [] {
         // Each g line outside the grid is ignored, so the three row lines fill rows 1 to 3 of
         // column 1 as if no g line were present.
         EXPECT_EQ(Cell(1, 1).note, 4);
         EXPECT_EQ(Cell(1, 2).note, 5);
         EXPECT_EQ(Cell(1, 3).note, 6);
       }},
      {"row past the last column", "g 119 80\n1 2 3 4 5\n",
       [] {
         // Only the 1 and 2 fit in columns 119 and 120; the checks after each case show the rest
         // wrote nowhere outside the grid.
         EXPECT_EQ(Cell(119, 80).note, 1);
         EXPECT_EQ(Cell(120, 80).note, 2);
       }},
      {"300 row lines", many_rows, [] { EXPECT_EQ(Cell(1, 80).note, 5); }},
      {"1,000-word line", wide_row, [] { EXPECT_EQ(Cell(120, 1).note, 7); }},
      {"timing missing", "t\n",
       [] {
         // Before each case Timing is reset, so 1.5 and 3.4 here are TempoState's defaults, kept
         // when "t" has no numbers.
         EXPECT_DOUBLE_EQ(Timing.Tempo, 1.5);
         EXPECT_DOUBLE_EQ(Timing.Trans, 3.4);
       }},
      {"timing no number, zero, negative, endless", "t x 0\nt -1 -0.05\nt 1e999 nan\n",
       [] {
         // No number, zero, a negative value, an infinity and nan are each rejected, leaving the
         // defaults in place.
         EXPECT_DOUBLE_EQ(Timing.Tempo, 1.5);
         EXPECT_DOUBLE_EQ(Timing.Trans, 3.4);
       }},
      {"timing beyond the tempo keys' reach", "t 10000 0.05\n",
       [] {
         // Values past the limits are clamped rather than rejected: the tempo drops to
         // kTempoCeiling and the trans 0.05 rises to kTimingFloor.
         EXPECT_DOUBLE_EQ(Timing.Tempo, kTempoCeiling);
         EXPECT_DOUBLE_EQ(Timing.Trans, kTimingFloor);
       }},
      {"timing far beyond", "t 1e300 2e9\n",
       [] {
         EXPECT_DOUBLE_EQ(Timing.Tempo, kTempoCeiling);
         EXPECT_DOUBLE_EQ(Timing.Trans, kTransCeiling);
       }},
      {"timing one good value", "t 2.5 0\n",
       [] {
         // Each value is judged on its own: 2.5 is taken while the 0 beside it is rejected.
         EXPECT_DOUBLE_EQ(Timing.Tempo, 2.5);
         EXPECT_DOUBLE_EQ(Timing.Trans, 3.4);
       }},
      {"tabs", "s\t3\t3\n1\t2\t3\n", [] { EXPECT_EQ(Cell(1, 1).note, 0); }},
      {"binary junk", junk, [] {}},
      {"empty file", "", [] { EXPECT_EQ(Grid.ColumnCount, 40); }},
      {"path outside and a lone last word", "f\n500 1 1 500 0 3 -1 -1 4 5 6\n7 8 9",
       [] {
         // Pairs are read within each line. (500, 1), (1, 500), (0, 3) and (-1, -1) lie outside
         // the grid, and the 6 and 9 have no partner, which leaves (4, 5) and (7, 8).
         ASSERT_EQ(Flash.FlashPath.size(), 2u);
         EXPECT_EQ(Flash.FlashPath.front().Column, 4);
         EXPECT_EQ(Flash.FlashPath.back().Row, 8);
       }},
      {"path mark with nothing after it", "f", [] { EXPECT_TRUE(Flash.FlashPath.empty()); }},
  };
  FilesMachine files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WipeGrid();
    // Grid and Timing go back to their defaults. The copy in before lets the colour table be
    // checked for writes past the cells.
    Grid = GridState{};
    Timing = TempoState{};
    // The path is seeded with one node, so a case that expects an empty path proves the "f" mark
    // cleared it.
    Flash.FlashPath = {{9, 9}};
    const GridState before = Grid;
    ApplyDrawingText(Picture, c.text);
    c.check();
    EXPECT_GE(Grid.ColumnCount, 1);
    EXPECT_LE(Grid.ColumnCount, 120);
    EXPECT_GE(Grid.RowCount, 1);
    EXPECT_LE(Grid.RowCount, 80);
    EXPECT_GE(Timing.Tempo, kTimingFloor);
    EXPECT_GE(Timing.Trans, kTimingFloor);
    // Row 0 and column 0 lie outside the 1-based grid; -1 there shows that nothing was written in
    // front of the first cell.
    for (int column = 0; column < kGridColumns; ++column) EXPECT_EQ(Cell(column, 0).note, -1) << "row 0";
    for (int row = 0; row < kGridRows; ++row) EXPECT_EQ(Cell(0, row).note, -1) << "column 0";
    EXPECT_EQ(Grid.NoteColourTable, before.NoteColourTable) << "what lies after the cells";
    for (const FlashNode& node : Flash.FlashPath) {
      EXPECT_TRUE(node.Column >= 1 && node.Column <= 120 && node.Row >= 1 && node.Row <= 80);
    }
  }
}

TEST(DrawingFiles, SavingOverANameOfAnotherCaseAsksAndReplacesThatFile) {
  // The first save's question about replacing SONG.PIC is answered n and the second's y.
  FilesMachine files("n y");
  WriteFileText(Stored("SONG.PIC"), "old");
  SetExampleDrawing();
  SaveDrawing(Picture, "song");
  EXPECT_EQ(ReadFileText(Stored("SONG.PIC")), "old") << "answer n keeps the file";
  SaveDrawing(Picture, "song");
  EXPECT_EQ(ReadFileText(Stored("SONG.PIC")), DrawingText());
  // The existing file is overwritten under its own spelling, no second file appears, and the
  // current name keeps the case that was typed.
  EXPECT_EQ(FolderNames(kDrawingFolder), std::vector<std::string>{"SONG.PIC"});
  EXPECT_EQ(DrawingFiles.CurrentFileName, "song.pic");

  WipeGrid();
  LoadDrawing(Picture, "Song");
  EXPECT_EQ(Cell(3, 1).note, 17) << "abc finds ABC.PIC";
}

TEST(DrawingFiles, NamesThatWriteNothing) {
  // The x stays unread unless a call asks a question.
  FilesMachine files("x");
  SaveDrawing(Picture, "");
  // An empty name becomes ".pic" and "a.b" stays as given; neither writes a file. "ab.cd" is
  // written under exactly that name.
  EXPECT_EQ(DrawingFiles.CurrentFileName, ".pic");
  SaveDrawing(Template, "a.b");
  EXPECT_EQ(DrawingFiles.CurrentFileName, "a.b");
  EXPECT_TRUE(FolderNames(kDrawingFolder).empty());
  EXPECT_TRUE(Pc().KeyWaiting()) << "no question was asked";
  SaveDrawing(Template, "ab.cd");
  EXPECT_EQ(FolderNames(kDrawingFolder), std::vector<std::string>{"ab.cd"});
}

TEST(DrawingFiles, NamesReachingOutsideTheFolderAreRefused) {
  // Outside ASCII too: the keyboard's code page 437 bytes are not the disk's UTF-8.
  const std::vector<std::string> names = {"../evil", "a/b", "a\\b", ".", "..", std::string("bad\x01"), "\x82\xA4\x81"};
  std::string keys;
  // There are two keys per name, one for the refused save and one for the refused load. The z left
  // over proves that each refusal took exactly one key.
  for (size_t i = 0; i < 2 * names.size(); ++i) keys += "x ";
  FilesMachine files(keys + "z");
  // This file sits where "../evil" would reach from the drawing folder.
  WriteFileText("evil.pic", "outside");
  for (const std::string& name : names) {
    SaveDrawing(Picture, name);
    Cell(1, 1).note = 5;
    LoadDrawing(Picture, name);
    EXPECT_EQ(DrawingFiles.CurrentFileName, kFailedLoadName) << name;
    EXPECT_EQ(Cell(1, 1).note, 5) << name;
  }
  EXPECT_TRUE(FolderNames(kDrawingFolder).empty());
  EXPECT_EQ(FolderNames("."), (std::vector<std::string>{"drawing", "evil.pic"}));
  EXPECT_EQ(ReadFileText("evil.pic"), "outside");
  EXPECT_EQ(Pc().ReadKeyByte(), 'z') << "each refusal waited for one key";
}

TEST(DrawingFiles, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  // y answers the question about replacing tune.pic, the shot captures the failure message, and x
  // dismisses it.
  FilesMachine files("y shot:message.png x");
  fs::create_directories(Stored("tune.pic") / "a-folder");
  SetExampleDrawing();
  SaveDrawing(Picture, "tune");  // it cannot replace what is there
  EXPECT_TRUE(MatchesGolden(ReadPng("message.png"), "files-save-failed"));
  EXPECT_TRUE(fs::is_directory(Stored("tune.pic") / "a-folder"));
  EXPECT_EQ(FolderNames(kDrawingFolder), std::vector<std::string>{"tune.pic"}) << "the unfinished file is removed";
  EXPECT_FALSE(Toolkit.QuitRequested);
  EXPECT_THROW(Pc().ReadKeyByte(), CloseRequested) << "every key was used";
}

// The file is written under a name nobody can have planted a link at, and
// only the finished file takes the drawing's name.
TEST(DrawingFiles, ALinkPlantedBesideTheDrawingIsNotWrittenThrough) {
  FilesMachine files("y");
  WriteFileText("victim", "outside");
  WriteFileText(Stored("song.pic"), "old");
  // Each of these names is a link to the victim file one level up.
  for (const char* planted : {".song.pic.saving", ".song.pic.tmp", "song.pic~"})
    fs::create_symlink("../victim", Stored(planted));
  SetExampleDrawing();
  SaveDrawing(Picture, "song");
  EXPECT_EQ(ReadFileText("victim"), "outside");
  EXPECT_FALSE(fs::is_symlink(Stored("song.pic")));
  EXPECT_EQ(ReadFileText(Stored("song.pic")), DrawingText());
}

TEST(DrawingFiles, LoadsThatFailChangeNothing) {
  FilesMachine files;
  fs::create_directory(Stored("folder.pic"));
  // The link to /dev/zero gives a file with no end, which must still load as a failure.
  fs::create_symlink("/dev/zero", Stored("zero.pic"));
  SetExampleDrawing();
  for (const char* name : {"missing", "folder", "zero"}) {
    LoadDrawing(Picture, name);
    EXPECT_EQ(DrawingFiles.CurrentFileName, kFailedLoadName) << name;
    EXPECT_EQ(Cell(3, 1).note, 17);
    EXPECT_EQ(Grid.ColumnCount, 3);
    EXPECT_EQ(Flash.FlashPath.size(), 2u);
  }
}

// A name the user typed that names no drawing is said so, and waits for a
// key; a name the program opens itself (the title picture's) fails quietly.
TEST(DrawingFiles, ANameTheUserGaveThatNamesNothingIsSaidSo) {
  // The single x lets the test show that only the load with true as its third argument asks for a
  // key.
  FilesMachine files("x");
  SetExampleDrawing();
  LoadDrawing(Picture, "missing");
  EXPECT_TRUE(Pc().KeyWaiting()) << "no question was asked";
  LoadDrawing(Picture, "missing", true);
  EXPECT_EQ(Prompt.HelpCueText, "No drawing is named missing.pic. Press a key ");
  EXPECT_EQ(DrawingFiles.CurrentFileName, kFailedLoadName);
  EXPECT_EQ(Cell(3, 1).note, 17);
  EXPECT_THROW(Pc().ReadKeyByte(), CloseRequested) << "the key was taken";
}

TEST(FileChooser, ListsStoredDrawingsOfTheKindSortedAndLoadsTheReply) {
  // Typing "Echo" and Enter answers the first chooser. A bare Enter answers the second, and Esc
  // abandons the third.
  FilesMachine files("shot:list.png \"Echo\" Enter Enter Esc");
  const char* names[] = {"delta.pic", "Alpha.PIC", "echo.pic",   "bravo.pic",   "Golf.pic", "charlie.Pic",
                         "hotel.pic", "india.pic", "juliet.pic", "foxtrot.pic", "kilo.tem"};
  // Every file holds a 5 by 5 grid whose first row reads 1 2 3, so Cell(3, 1) shows which load
  // took effect.
  for (const char* name : names) WriteFileText(Stored(name), "s 5 5\n1 2 3\n");
  fs::create_directory(Stored("lima.pic"));
  WriteFileText(Stored("caf\xC3\xA9.pic"), "s 1 1\n");  // a name the keyboard could not type: not listed
  WriteFileText(Stored(".pic"), "s 1 1\n");             // nothing before the extension: not listed
  LoadDrawing(Picture, "");
  // The loaded file is echo.pic, but the current name keeps the case typed at the list.
  EXPECT_EQ(DrawingFiles.CurrentFileName, "Echo.pic");
  EXPECT_EQ(Cell(3, 1).note, 3);
  EXPECT_TRUE(MatchesGolden(ReadPng("list.png"), "files-chooser"));

  LoadDrawing(Template, "");  // Enter at the list: the bare extension, which names nothing
  EXPECT_EQ(DrawingFiles.CurrentFileName, kFailedLoadName);
  DrawingFiles.CurrentFileName = "Echo.pic";
  LoadDrawing(Template, "");  // Esc gives the list up
  EXPECT_EQ(DrawingFiles.CurrentFileName, "Echo.pic");
  EXPECT_FALSE(Toolkit.QuitRequested);
}

TEST(FileChooser, ATapOnAListedNameGivesTheKeysThatAnswerWithIt) {
  FilesMachine files;
  for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b1", "eightchr", "ninechars"})
    WriteFileText(Stored(std::string(name) + ".pic"), "s 1 1\n1\n");
  const int w = Display.TextCellWidth, h = Display.TextCellHeight;
  // Nothing is listed yet, so any tap gives no keys.
  EXPECT_EQ(ListedAnswerAt(5 * w + 2, 5 * h + 2), "") << "only while the list asks";
  DrawingFiles.ListedEnding = ".pic";
  // Entries start at text row 5 and take two rows each, nine to a column. a1 to a9 fill the first
  // column, starting at text column 5, and b1 heads the second, starting at column 16. The tap at
  // (15w, 6h) lands on a1's lower row.
  const struct {
    int x, y;
    const char* keys;
  } taps[] = {
      {5 * w + 2, 5 * h + 2, "a1\r"},
      {5 * w + 2, 7 * h + 2, "a2\r"},
      {15 * w, 6 * h, "a1\r"},              // anywhere in its place
      {16 * w + 2, 5 * h + 2, "b1\r"},      // the next column
      {16 * w + 2, 7 * h + 2, "eightchr"},  // a name that fills the answer ends it: no Enter
      {16 * w + 2, 9 * h + 2, ""},          // too long to type
      {4 * w, 5 * h + 2, ""},               // left of the list
      {5 * w + 2, 23 * h, ""},              // under the first column
  };
  for (const auto& tap : taps) EXPECT_EQ(ListedAnswerAt(tap.x, tap.y), tap.keys) << tap.x << ", " << tap.y;
}

// The longest path recording makes; the file stays within what loading takes.
TEST(DrawingFiles, AHundredThousandCellPathSavesAndLoads) {
  FilesMachine files;
  SetPath(100000);
  // With 100000 entries already in place, one more append must leave the length unchanged.
  AppendFlashCell();
  ASSERT_EQ(Flash.FlashPath.size(), 100000u) << "recording stops at the longest path";
  const FlashNodes path = Flash.FlashPath;
  SaveDrawing(Picture, "long");
  // The path is cleared, so the 100000 entries seen afterwards can only have come from the file.
  ClearFlashPath();
  LoadDrawing(Picture, "long");
  ASSERT_EQ(Flash.FlashPath.size(), 100000u);
  EXPECT_TRUE(std::equal(path.begin(), path.end(), Flash.FlashPath.begin(), [](const FlashNode& a, const FlashNode& b) {
    return a.Column == b.Column && a.Row == b.Row;
  }));
}
