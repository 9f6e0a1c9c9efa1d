// The settings file, the options menu, help, printing and the spoken-help cue,
// through the real program run headless.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "e2e/run_program.h"
#include "platform/raster/raster.h"
#include "test_support.h"

namespace {

const std::vector<std::string> kDefaultTables = {"0", "2", "1", "4",  "5",  "1",  "2",  "3", "4",
                                                 "5", "6", "9", "10", "11", "12", "13", "14"};

std::string ConfigFile(const std::string& speech, const std::string& sound, const std::vector<std::string>& tables) {
  std::vector<std::string> lines = {speech, sound};
  lines.insert(lines.end(), tables.begin(), tables.end());
  return DosLines(lines);
}

// Cycles of a tone well above the near-silence around it.
int ToneCycles(const std::string& wav) {
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  if (file == nullptr) return -1;
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames));
  sf_read_short(file, pcm.data(), info.frames);
  sf_close(file);
  int cycles = 0;
  bool low = false;
  for (int16_t sample : pcm) {
    if (sample < -1000) low = true;
    if (sample > 1000 && low) ++cycles, low = false;
  }
  return cycles;
}

constexpr int kCell11X = 9, kCell11Y = 8;  // the centre of cell (1, 1) of the start grid

TEST(ConfigurationFile, ThreeStarts) {
  const ProgramRun first = RunPlinkart({"--headless", "--keys", "Esc"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(FileLeft(first, "plinka.cfg"), DosLines({"TRUE", "TRUE"}));

  const ProgramRun second = RunPlinkartAgain(first, {"--headless", "--keys", "Esc"});
  EXPECT_EQ(FileLeft(second, "plinka.cfg"), ConfigFile("TRUE", "TRUE", kDefaultTables));

  // The third start reads the file: pitch class 1 ("1") painted in the colour of line 8.
  std::vector<std::string> tables = kDefaultTables;
  tables[5] = "12";
  const std::string edited = ConfigFile("TRUE", "TRUE", tables);
  std::ofstream(first.folder / "plinka.cfg", std::ios::binary) << edited;
  const ProgramRun third = RunPlinkartAgain(first, {"--headless", "--keys", "1 Right shot:third.png Esc"});
  EXPECT_EQ(ColourAt(Shot(third, "third.png"), kCell11X, kCell11Y), 12);
  EXPECT_EQ(FileLeft(third, "plinka.cfg"), edited) << "a complete file is left as it is";
  EXPECT_EQ(third.err, "");
}

// Two switch lines and three pattern lines: octaves 0 to 2 from the file, the
// rest default, as the options menu shows when it writes the whole file.
TEST(ConfigurationFile, SwitchLinesAndThreePatterns) {
  const std::string short_file = DosLines({"FALSE", "TRUE", "3", "6", "7"});
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "Esc"}, {{"plinka.cfg", short_file}});
  EXPECT_EQ(FileLeft(run, "plinka.cfg"), short_file);
  const ProgramRun menu = RunPlinkartAgain(run, {"--headless", "--keys", "Shift-F7 Esc Esc"});
  std::vector<std::string> tables = kDefaultTables;
  tables[0] = "3", tables[1] = "6", tables[2] = "7";
  EXPECT_EQ(FileLeft(menu, "plinka.cfg"), ConfigFile("FALSE", "TRUE", tables));
}

TEST(ConfigurationFile, BadLineIsNamedAndTheProgramGoesOn) {
  std::vector<std::string> tables = kDefaultTables;
  tables[6] = "purple";
  const ProgramRun run =
      RunPlinkart({"--headless", "--keys", "Esc"}, {{"PLINKA.CFG", ConfigFile("TRUE", "TRUE", tables)}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "plinkart: PLINKA.CFG line 9: \"purple\" is not a colour 0..15; the default 2 is kept\n");
}

TEST(OptionsMenu, ScreenAndChanges) {
  const ProgramRun run = RunPlinkart(
      {"--headless", "--keys",
       "1 Right 2 Right 3 Right c Shift-F7 Right Right shot:menu.png Right Right Right Right Right Right Right Right "
       "Right Enter Enter Esc shot:after.png Esc"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "menu.png"), "options-menu"));
  std::vector<std::string> tables = kDefaultTables;
  tables[16] = "1";  // Ab: 14, 15, then 1
  EXPECT_EQ(FileLeft(run, "plinka.cfg"), ConfigFile("TRUE", "TRUE", tables));
  // Back at the drawing, refitted to dots of 6: 44 columns, and the painted dots in place.
  const RgbPicture after = Shot(run, "after.png");
  int outlines = 0;
  for (int x = 1; x < after.width; ++x) outlines += ColourAt(after, x, 22) == 15 && ColourAt(after, x - 1, 22) != 15;
  EXPECT_EQ(outlines / 2, 44);
  EXPECT_EQ(ColourAt(after, 22, 8), 2) << "the dot of pitch class 2, now centred at (22, 8)";
}

TEST(Help, PagesPackageListAndBack) {
  std::string twenty;
  for (int i = 1; i <= 20; ++i) twenty += "Line " + std::to_string(i) + " of the help text\r\n";
  const ProgramRun run =
      RunPlinkart({"--headless", "--keys", "F1 shot:page.png Space shot:list.png Enter shot:back.png Esc"},
                  {{"help/PLINKA.hlp", twenty}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "page.png"), "help-page"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "list.png"), "help-package-list"));
  EXPECT_TRUE(MatchesGolden(Shot(run, "back.png"), "vga-empty-grid")) << "the editor's screen, redrawn";
}

// A drawing of four dots printed: one line per band of eight screen columns
// across the drawing, each a bit-image run and a line end; and its preview.
TEST(PrintCommand, DrawingToPrinterFileAndPreview) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "1 Right 2 Down 3 Right c Down Down 5 p Esc"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string bytes = FileLeft(run, "plinka.prn");
  size_t lines = 0, at = 0;
  while ((at = bytes.find("\x0d\x1b\x4a\x18", at)) != std::string::npos) ++lines, at += 4;
  EXPECT_EQ(lines, 75u);  // columns 3 to 600
  EXPECT_EQ(bytes.substr(0, 2), "\x1b\x4b");

  const ProgramRun preview = RunPlinkartAgain(run, {"--print-preview", "plinka.prn", "page.png"});
  ASSERT_EQ(preview.exit_code, 0) << preview.err;
  EXPECT_TRUE(MatchesGolden(Shot(preview, "page.png"), "print-preview"));
}

TEST(PrintCommand, PrinterThatCannotBeOpenedIsNamedAndNothingIsLost) {
  const ProgramRun run = RunPlinkart(
      {"--headless", "--printer", "no/such/folder/lpt1", "--keys", "1 p shot:message.png x Right shot:after.png Esc"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(MatchesGolden(Shot(run, "message.png"), "printer-failure"));
  EXPECT_EQ(ColourAt(Shot(run, "after.png"), kCell11X, kCell11Y), 1) << "the drawing is still there";
  EXPECT_EQ(ColourAt(Shot(run, "after.png"), 20, 455), 0) << "the message is gone";
}

// Idle at the transpose question past the help limit, with the question's recording there.
TEST(SpokenHelpCue, IdleQuestionBeepsWhereARecordingExists) {
  const std::vector<std::string> args = {"--headless", "--audio-out", "a.wav", "--keys", "= wait:302000 0 Enter Esc"};
  const ProgramRun with = RunPlinkart(args, {{"help/Transpos.V3S", "any"}});
  ASSERT_EQ(with.exit_code, 0) << with.err;
  EXPECT_NEAR(ToneCycles((with.folder / "a.wav").string()), 250 * 0.062, 1);
  const ProgramRun without = RunPlinkart(args);
  EXPECT_EQ(ToneCycles((without.folder / "a.wav").string()), 0);
  const ProgramRun speech_off = RunPlinkart(args, {{"help/Transpos.V3S", "any"}, {"plinka.cfg", "FALSE\r\nTRUE\r\n"}});
  EXPECT_EQ(ToneCycles((speech_off.folder / "a.wav").string()), 0);
}

}  // namespace
