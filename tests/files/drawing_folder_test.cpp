/*
 * Checks the step that makes the drawing folder under a scratch working folder. It moves loose
 * .PIC and .TEM files into that folder, adds the shipped examples without overwriting, and stops
 * the program when the folder cannot be made. It also checks the helpers that turn outside names
 * into short names the program can open. Some tests run the whole program headless, with a script
 * that presses Esc, and read what it printed. Others construct a HeadlessMachine first, to give
 * the console a sink, and then call PrepareDrawingFolder or StartGraphics directly.
 */
#include "files/drawing_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/startup.h"
#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "test_support.h"
#include "toolkit/program_exit.h"

namespace fs = std::filesystem;

namespace {

// The exact first-start line, trailing space included; one test checks it as a prefix of the
// output and another as the start of the whole output.
const char* const kFirstStartLine = "Making directory for song drawings \n";

// Only a pointer to the sink is stored, so the sink must outlive the machine built from these
// options.
HeadlessOptions WithConsole(TextSink& console) {
  HeadlessOptions options;
  options.console = &console;
  return options;
}

// Runs the whole program headless until Esc; gives what it wrote to the text screen.
std::string RunToEsc() {
  StringSink console;
  HeadlessPlatform platform(HeadlessMachine::WithScript("Esc", WithConsole(console)));
  EXPECT_EQ(RunProgram(platform, ""), 0);
  return console.Text();
}

}  // namespace

TEST(DrawingFolder, FirstStartMovesLooseDrawingsInAndAddsTheExamples) {
  ScratchFolder folder;
  WriteFileText("A.PIC", "a picture");
  WriteFileText("B.TEM", "a template");
  WriteFileText("plinka.pic", "my own title");
  WriteFileText("notes.txt", "not a drawing");
  std::string out = RunToEsc();
  // rfind with position 0 can only match at index 0, so this asserts that the output starts with
  // the line.
  EXPECT_EQ(out.rfind(kFirstStartLine, 0), 0u) << out;
  EXPECT_EQ(ReadFileText("drawing/A.PIC"), "a picture");
  EXPECT_EQ(ReadFileText("drawing/B.TEM"), "a template");
  EXPECT_FALSE(fs::exists("A.PIC"));
  EXPECT_FALSE(fs::exists("B.TEM"));
  EXPECT_TRUE(fs::exists("notes.txt"));
  EXPECT_EQ(ReadFileText("drawing/plinka.pic"), "my own title") << "a shipped drawing never replaces one that is there";
  // The user's own plinka.pic must not gain a copy of the shipped title under a differently cased
  // name.
  EXPECT_FALSE(fs::exists("drawing/PLINKA.pic"));
  size_t examples = 0;
  // Counts the shipped files, by file name, that now also exist in the drawing folder.
  for (const auto& entry : fs::directory_iterator(ShippedDrawingsFolder()))
    examples += fs::exists(fs::path("drawing") / entry.path().filename());
  EXPECT_GE(examples, 9u);

  // The folder now exists, so this run takes the path that neither makes nor fills it.
  out = RunToEsc();
  EXPECT_EQ(out.find("Making"), std::string::npos) << "a second start says nothing of the folder";
}

TEST(DrawingFolder, LooseDrawingsStayWhenTheyCannotReachTheFolder) {
  ScratchFolder folder;
  WriteFileText("song.pic", "loose");
  fs::create_directory("tune.tem");  // a folder, not a drawing file: it stays where it is
  StringSink console;
  HeadlessMachine machine("", WithConsole(console));
  PrepareDrawingFolder();
  EXPECT_TRUE(fs::exists("drawing/song.pic"));
  EXPECT_FALSE(fs::exists("song.pic"));
  EXPECT_TRUE(fs::is_directory("tune.tem"));
  EXPECT_FALSE(fs::exists("drawing/tune.tem"));
}

TEST(DrawingFolder, AFileInTheWayEndsTheProgramWithExitCodeOne) {
  ScratchFolder folder;
  WriteFileText("drawing", "a file named like the folder");
  StringSink console;
  HeadlessPlatform platform(HeadlessMachine::WithScript("Esc", WithConsole(console)));
  EXPECT_EQ(RunProgram(platform, ""), 1);
  // The whole output is the first-start line plus the two failure lines: nothing else is printed
  // before the exit with code 1.
  EXPECT_EQ(console.Text(), std::string(kFirstStartLine) +
                                "Sorry, I tried to make .\\drawing directory but failed.\n"
                                "Please clear the problem and try again.\n");
}

namespace {

// Whether every note of the drawing on the grid belongs to one major scale, so
// that whatever the players meet together sounds together.
bool InOneMajorScale() {
  static const int kMajorSteps[] = {0, 2, 4, 5, 7, 9, 11};
  for (int tonic = 0; tonic < 12; ++tonic) {
    bool all_in = true;
    for (int column = 1; column <= Grid.ColumnCount; ++column)
      for (int row = 1; row <= Grid.RowCount; ++row) {
        // The larger of note and template note is taken, so a cell counts if either holds a note;
        // rests (0) and empty cells (-1) are skipped below.
        const int note = std::max<int>(Cell(column, row).note, Cell(column, row).template_note);
        if (note <= 0) continue;
        // Note 1 is offset 0 from tonic 0; the second modulo keeps negatives in 0..11, e.g. note 4
        // with tonic 5: (4-1-5)%12 is -2, then (-2+12)%12 gives 10, which is not a major step.
        const int step = ((note - 1 - tonic) % 12 + 12) % 12;
        all_in = all_in && std::count(std::begin(kMajorSteps), std::end(kMajorSteps), step) == 1;
      }
    // The first tonic that fits every note is enough; a grid with no notes passes at tonic 0.
    if (all_in) return true;
  }
  return false;
}

}  // namespace

TEST(DrawingFolder, ShippedDrawingsAreTheWritersOwnFilesInOneKeyEach) {
  // Each shipped drawing loads and saves back byte for byte, so it is exactly
  // in the format this program writes.
  ScratchFolder folder;
  StringSink console;
  HeadlessMachine machine("", WithConsole(console));
  PrepareDrawingFolder();
  StartGraphics();
  int pictures = 0, templates = 0, with_start_note = 0;
  for (const std::string& name : StoredDrawings(".pic")) {
    ++pictures;
    // Wiping before each load keeps cells from the previous drawing out of the checks.
    WipeGrid();
    LoadDrawing(Picture, name);
    // Counts pictures whose cell (2,1) holds a note or a rest; the two checks at the end want some
    // pictures with one and some without.
    with_start_note += Cell(2, 1).note >= 0;
    // DrawingText writes the loaded grid back out, so equal text means load and save round-trip
    // with no byte changed.
    EXPECT_EQ(DrawingText(), ReadFileText(fs::path("drawing") / name)) << name;
    EXPECT_TRUE(InOneMajorScale()) << name;
    for (int column = 1; column <= Grid.ColumnCount; ++column)
      for (int row = 1; row <= Grid.RowCount; ++row) EXPECT_LE(Cell(column, row).note, 60) << name;
  }
  for (const std::string& name : StoredDrawings(".tem")) {
    ++templates;
    WipeGrid();
    LoadDrawing(Template, name);
    EXPECT_TRUE(InOneMajorScale()) << name;
  }
  EXPECT_GE(pictures, 7) << "the title and at least six examples";
  EXPECT_GE(templates, 3);
  EXPECT_GE(with_start_note, 1);
  EXPECT_LT(with_start_note, pictures);
  EXPECT_FALSE(FindStoredName("plinka.PIC").empty()) << "the title picture";
}

TEST(DrawingFolder, NamesBroughtInBecomeNamesTheProgramCanOpen) {
  ScratchFolder folder;
  fs::create_directory("drawing");
  const struct {
    std::string name, ending, typeable;
  } cases[] = {
      {"birthdaysong.pic", ".pic", "birthday.pic"}, {"Song.PIC", ".pic", "Song.pic"},
      {"two words.tem", ".tem", "twowords.tem"},    {std::string("abc\0def.pic", 11), ".pic", "abcdef.pic"},
      {"s\xc3\xb3ng.pic", ".pic", "sng.pic"},       {"../../etc.pic", ".pic", "etc.pic"},
      {"\xc3\xb3.pic", ".pic", "shared.pic"},       {"no-ending", ".pic", "no-endin.pic"},
  };
  // The expected names shorten the stem to eight characters and drop spaces, NULs, non-ASCII bytes
  // and the path. They keep the stem's case but take the ending from the argument, and fall back
  // to "shared" when nothing is left.
  for (const auto& c : cases) EXPECT_EQ(TypeableFileName(c.name, c.ending, "shared"), c.typeable) << c.name;

  // Unique without regard to case, the number taking the name's last letters.
  EXPECT_EQ(FreeTypeableFileName("birthdaysong.pic", ".pic", "x"), "birthday.pic");
  WriteFileText("drawing/BIRTHDAY.PIC", "one");
  // BIRTHDAY.PIC differs only in case yet still counts as taken; "-2" replaces the last two
  // letters so the stem stays eight characters long.
  EXPECT_EQ(FreeTypeableFileName("birthdaysong.pic", ".pic", "x"), "birthd-2.pic");
  WriteFileText("drawing/birthd-2.pic", "two");
  EXPECT_EQ(FreeTypeableFileName("birthdaysong.pic", ".pic", "x"), "birthd-3.pic");
  EXPECT_EQ(FreeTypeableFileName("birthdaysong.tem", ".tem", "x"), "birthday.tem") << "the other kind is apart";
}
