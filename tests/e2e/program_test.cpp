// The real program, run headless as a user would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "e2e/run_program.h"
#include "test_support.h"

namespace {

// The refusal is checked as the whole of standard output, right after the first-start line, with
// nothing else printed.
const char* const kRefusal = "Sorry, a COLOR EGA or better monitor is required for The Plinkart.";
// Every run here is a first start in an empty folder, which makes the drawing folder.
const std::string kFirstStartLine = "Making directory for song drawings ";

// A nonzero exit is reported but the PNG is still read, so a failed run shows up again at the size
// or golden checks that follow.
RgbPicture Screenshot(const std::string& adapter) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "Esc", "--adapter", adapter, "--screenshot", "s.png"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return ReadPng((run.folder / "s.png").string());
}

// A pixel counts only on an exact byte match; any other shade gives -1 and so never counts as a
// match. The byte index is (y * width + x) * 3; for example, (2, 475) at width 640 is byte 912006.
int Colour(const RgbPicture& picture, int x, int y) {
  // Colour numbers of the default palette that these tests look for.
  const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
  if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) return 15;
  if (p[0] == 0xAA && p[1] == 0 && p[2] == 0) return 4;
  if (p[0] == 0xFF && p[1] == 0x55 && p[2] == 0x55) return 12;
  if (p[0] == 0 && p[1] == 0 && p[2] == 0) return 0;
  return -1;
}

}  // namespace

// The 20 lines include the first-start line. Once it is erased, the page's 1-based line n sits at
// index n - 1, which the loop over single-space lines relies on.
TEST(Program, EscEndsWithTheClosingPage) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "Esc"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  auto lines = run.OutLines();
  ASSERT_EQ(lines.size(), 20u) << run.out;
  EXPECT_EQ(lines[0], kFirstStartLine);
  lines.erase(lines.begin());
  EXPECT_EQ(lines[0], std::string(29, ' ') + "PLINKART 1.0" + std::string(8, ' '));
  EXPECT_EQ(lines[1], std::string(18, ' ') + "(c) 2026 the Plinkart project team");
  for (int single : {3, 6, 8, 12, 13, 17}) EXPECT_EQ(lines[single - 1], " ") << "line " << single;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// Every write to /dev/full fails for lack of space. The program must turn the lost closing page
// into a nonzero exit status rather than report success.
TEST(Program, ClosingPageThatCannotBeWrittenIsNoNormalEnd) {
  ScratchFolder folder;  // where the program leaves its settings file
  const std::string command = std::string(PLINKART_BINARY) + " --headless --keys Esc >/dev/full 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

// The script ends without an Esc. Exit code 0 and the full 20-line closing page show that running
// out of keys is taken as a normal shutdown.
TEST(Program, ScriptThatRunsOutShutsDownLikeClosingTheWindow) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "Down Right wait:200 Up"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.OutLines().size(), 20u);
}

// Exit code 1 keeps a refused adapter apart from the command-line errors below, which all give 2.
TEST(Program, RefusedAdaptersEndWithTheMessage) {
  for (const char* adapter : {"herc", "ega-mono", "none"}) {
    const ProgramRun run = RunPlinkart({"--headless", "--keys", "Esc", "--adapter", adapter});
    EXPECT_EQ(run.exit_code, 1) << adapter;
    EXPECT_EQ(run.out, kFirstStartLine + "\n" + kRefusal + "\n") << adapter;
  }
}

TEST(Program, VgaScreenHasTheEmptyGridCursorAndStatusBar) {
  const RgbPicture shot = Screenshot("vga");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  int outlines = 0;
  // Cell centres step 15 pixels across and 14 down, so cell (40, 30) is centred at (594, 414). A
  // cell counts as an empty outline when the points 6 pixels left of and below its centre are
  // white and the centre is black. A total of 1200 = 40 * 30 means every cell matched.
  for (int row = 1; row <= 30; ++row)
    for (int column = 1; column <= 40; ++column) {
      const int x = 9 + (column - 1) * 15, y = 8 + (row - 1) * 14;
      outlines += Colour(shot, x - 6, y) == 15 && Colour(shot, x, y + 6) == 15 && Colour(shot, x, y) == 0;
    }
  EXPECT_EQ(outlines, 1200);
  int mark = 0;
  // The 18 by 16 corner around cell (1, 1) must hold more than four pixels of colour 12.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 18; ++x) mark += Colour(shot, x, y) == 12;
  EXPECT_GT(mark, 4) << "cursor mark on cell (1, 1)";
  EXPECT_EQ(Colour(shot, 2, 475), 4);
  EXPECT_TRUE(MatchesGolden(shot, "vga-empty-grid"));
}

TEST(Program, EgaModesFitTheirGrids) {
  const RgbPicture ega = Screenshot("ega");
  EXPECT_EQ(ega.height, 350);
  EXPECT_TRUE(MatchesGolden(ega, "ega-empty-grid"));
  const RgbPicture low = Screenshot("ega-low");
  EXPECT_EQ(low.height, 200);
  EXPECT_TRUE(MatchesGolden(low, "ega-low-empty-grid"));
  // Count the outlines along the second row (the first holds the cursor): 40 on the EGA, 80 in its low mode.
  auto first_row_dots = [](const RgbPicture& shot, int y) {
    int dots = 0;
    for (int x = 1; x < shot.width; ++x) dots += Colour(shot, x, y) == 15 && Colour(shot, x - 1, y) != 15;
    return dots / 2;  // each ring is crossed twice
  };
  // Rows y 16 and y 8 are the second grid row on the 350-line and 200-line screens.
  EXPECT_EQ(first_row_dots(ega, 16), 40);
  EXPECT_EQ(first_row_dots(low, 8), 80);
}

TEST(Program, ShotTokenTakesTheScreenOnceTheKeysBeforeItWereRead) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "x shot:a.png wait:100 Esc"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadPng((run.folder / "a.png").string()).width, 640);
}

// Help and version exit with 0; an unknown option, a bad key token or a bad option value exits
// with 2. The column is 1-based: "Bogus" starts at column 5 of "Esc Bogus".
TEST(CommandLine, HelpVersionAndErrors) {
  const ProgramRun help = RunPlinkart({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("wait:MS"), std::string::npos);

  const ProgramRun version = RunPlinkart({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "plinkart 1.0\n");

  const ProgramRun unknown = RunPlinkart({"--frobnicate"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("see plinkart --help"), std::string::npos) << "one line pointing to the help";
  EXPECT_EQ(unknown.out, "");

  const ProgramRun script = RunPlinkart({"--headless", "--keys", "Esc Bogus"});
  EXPECT_EQ(script.exit_code, 2);
  EXPECT_NE(script.err.find("'Bogus'"), std::string::npos);
  EXPECT_NE(script.err.find("column 5"), std::string::npos);

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--headless", "--adapter", "vgaa"}, {"--headless", "--time", "25:00:00"}, {"--keys", "Esc"}}) {
    const ProgramRun bad = RunPlinkart(args);
    // The last case leaves out --headless, and --keys alone is also refused. args[1] names the
    // case in a failure message.
    EXPECT_EQ(bad.exit_code, 2) << args[1];
  }
}
