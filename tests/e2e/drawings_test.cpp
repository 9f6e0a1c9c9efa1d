// Drawings on disk as a user meets them: the title show, demo mode, a picture
// named on the command line, and saving and loading from the editor.
#include <gtest/gtest.h>

#include "e2e/run_program.h"
#include "test_support.h"

// Simulated times: the wipe-in takes 40 columns x 6 rows x 20 ms = 4.8 s, the
// palette play 2 s more (each poll of the keyboard adds a millisecond); the title then plays until three idle seconds
// have passed, and demo mode shows the stored pictures in order of name.
TEST(TitleShow, WipesInPlaysThePaletteThenDemoModeShowsEveryPictureUntilAKey) {
  const ProgramRun run = RunPlinkart({"--headless", "--seed", "7", "--keys",
                                      "wait:1500 shot:wipe.png wait:4300 shot:palette.png wait:2200 shot:title.png "
                                      "wait:4000 shot:demo.png wait:240000 shot:second.png wait:1000 Right "
                                      "shot:ended.png"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "wipe.png"), "title-wipe"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "palette.png"), "title-palette"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "title.png"), "title-after-palette"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "demo.png"), "demo-first-picture"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "second.png"), "demo-second-picture"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "ended.png"), "demo-ended-by-a-key"));
}

TEST(TitleShow, APictureNamedOnTheCommandLineOpensInsteadOfTheTitle) {
  const ProgramRun named = RunPlinkart({"--headless", "--seed", "7", "scales", "--keys", "shot:named.png Esc"});
  ASSERT_EQ(named.exit_code, 0) << named.err;
  EXPECT_TRUE(MatchesGolden(Shot(named, "named.png"), "open-named-picture"));
  // Names that are not a stored picture's plain base name give the title show.
  for (const char* name : {"nosuch", "scales.pic", "../drawing/SCALES", "drawing/SCALES"}) {
    const ProgramRun run = RunPlinkart({"--headless", "--seed", "7", name, "--keys", "wait:1500 shot:wipe.png"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(MatchesGolden(Shot(run, "wipe.png"), "title-wipe")) << name;
  }
}

TEST(EditorFiles, SavedPictureAndTemplateLoadBack) {
  const ProgramRun run = RunPlinkart(
      {"--headless", "--keys",
       "5 Right 6 Right 7 Down 9 F9 Left Left F9 "  // three notes, one more below, a flash path of three cells
       "F3 \"tune\" Enter F10 y F4 \"tune\" Enter shot:picture.png "
       "Shift-F3 \"tune\" Enter F10 y Shift-F4 \"tune\" Enter shot:template.png Esc"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string picture = ReadFileText(run.folder / "drawing" / "tune.pic");
  EXPECT_EQ(
      picture.substr(0, picture.find("\r\n", picture.find("CIRCLE") + 8)),
      "s 40 30\r\nt  1.5000000000E+00  3.4000000000E+00\r\nCIRCLE\r\n29 30 31 " + [] {
        std::string empty;
        for (int i = 0; i < 37; ++i) empty += "-1 ";
        return empty + " ";
      }());
  EXPECT_EQ(picture.substr(picture.find("\r\nf\r\n")), "\r\nf\r\n3 2 2 2 1 2 ");
  EXPECT_EQ(ReadFileText(run.folder / "drawing" / "tune.tem"), picture);
  EXPECT_TRUE(MatchesGolden(Shot(run, "picture.png"), "editor-picture-loaded"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "template.png"), "editor-template-labels"));
}

// A timing line beyond what the tempo keys reach is brought within it: Tempo
// 10000 plays as 7636, whose flash step waits 7636 x 80 ms, about ten
// simulated minutes. The WAV of that wait is written as the run goes, so the
// program's memory stays small however long the wait.
TEST(EditorFiles, HugeTempoIsBroughtInAndItsLongWaitIsStreamed) {
  const ProgramRun run =
      RunPlinkart({"--headless", "--audio-out", "a.wav", "--keys", "Ctrl-F9", "SLOW"},
                  {{"drawing/SLOW.pic", "s 3 1\r\nt 10000 10000\r\nC\r\n1 2 3 \r\nf\r\n1 1 2 1 3 1 \r\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // One flash step, and the run ends with the script.
  const double seconds = (std::filesystem::file_size(run.folder / "a.wav") - 44) / 2 / 48000.0;
  EXPECT_NEAR(seconds, 7636 * 0.08, 1);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own memory (freed blocks held back) would hide the figure
  EXPECT_LT(run.max_rss_kb, 40 * 1024) << "a wait's sound is not held whole (it took 76 MB)";
#endif
}
