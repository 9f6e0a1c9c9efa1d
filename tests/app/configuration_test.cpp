/*
 * Checks how LoadConfiguration and SaveConfiguration treat plinka.cfg: two switch lines, five
 * octave fills and twelve note colours, then optional live MIDI lines. The cases are a missing
 * file, a two-line file, full, short and faulty files, saving, and live MIDI lines.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>

#include "grid/song_grid.h"
#include "test_support.h"
#include "toolkit/help_viewer.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {

// The file a fresh start writes: both switches on, fills 0 2 1 4 5, and colours 1 to 6 then 9 to
// 14, each line ended CR LF.
const std::string kDefaultFile = DosLines(
    {"TRUE", "TRUE", "0", "2", "1", "4", "5", "1", "2", "3", "4", "5", "6", "9", "10", "11", "12", "13", "14"});

struct ConfigurationTest : ::testing::Test {
  ScratchFolder folder;
  HeadlessMachine machine;
  // Resetting the toolkit before each test clears any ConfigUnreadable flag left by an earlier
  // test and names the file plinka.cfg.
  void SetUp() override { InitToolkit("PLINKA"); }

  std::vector<int> Fills() const { return {Grid.OctaveFillTable.begin(), Grid.OctaveFillTable.end()}; }
  std::vector<int> Colours() const { return {Grid.NoteColourTable.begin() + 1, Grid.NoteColourTable.begin() + 13}; }
};

TEST_F(ConfigurationTest, StartValuesWithoutAFile) {
  // These values are changed first, so the checks below show LoadConfiguration putting the start
  // values back.
  Grid.CurrentOctave = 4;
  Grid.OctaveFillTable[2] = 9;
  Grid.NoteColourTable[40] = 3;
  LoadConfiguration();
  EXPECT_EQ(Prompt.IdleTimeoutLimit, 1200);
  EXPECT_EQ(Prompt.IdleHelpLimit, 300);
  EXPECT_EQ(Grid.CurrentPitchClass, 4);
  EXPECT_EQ(Grid.CurrentOctave, 2);
  EXPECT_EQ(Grid.OctaveFillTable, GridState::kDefaultOctaveFills);
  EXPECT_EQ(Grid.NoteColourTable, GridState::DefaultNoteColours());
  EXPECT_FALSE(std::filesystem::exists("plinka.cfg")) << "the toolkit, not this, makes the first file";
}

// The package list names exactly the files that ship with the program.
TEST_F(ConfigurationTest, PackageListNamesTheShippedFiles) {
  LoadConfiguration();
  std::vector<std::string> shipped;
  for (const char* kind : {"help", "drawing"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PLINKART_TEST_DATA) / ".." / "assets" / kind))
      shipped.push_back(entry.path().filename().string());
  std::vector<std::string> listed = Help.PackageFileList;
  std::sort(shipped.begin(), shipped.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, shipped);
  EXPECT_EQ(listed.size(), 11u);
  for (const std::string& name : listed) EXPECT_LE(name.size(), 12u) << name;
}

TEST_F(ConfigurationTest, TwoLineFileIsCompletedKeepingItsSwitches) {
  WriteFileText("plinka.cfg", DosLines({"TRUE", "TRUE"}));
  LoadConfiguration();
  EXPECT_EQ(ReadFileText("plinka.cfg"), kDefaultFile);

  // An LF file keeps its FALSE and is rewritten with CR LF. FALSE is one letter longer than TRUE,
  // hence the one byte more than the default file.
  WriteFileText("plinka.cfg", "FALSE\nTRUE\n");
  LoadConfiguration();
  EXPECT_EQ(ReadFileText("plinka.cfg").substr(0, 13), "FALSE\r\nTRUE\r\n");
  EXPECT_EQ(ReadFileText("plinka.cfg").size(), kDefaultFile.size() + 1);
}

TEST_F(ConfigurationTest, NineteenLinesAreRead) {
  WriteFileText("plinka.cfg", DosLines({"TRUE", "TRUE", "11", "10", "9", "8", "7", "15", "14", "13", "12", "0", "1",
                                        "2", "3", "4", "5", "6", "7"}));
  LoadConfiguration();
  EXPECT_EQ(Fills(), (std::vector<int>{11, 10, 9, 8, 7}));
  EXPECT_EQ(Colours(), (std::vector<int>{15, 14, 13, 12, 0, 1, 2, 3, 4, 5, 6, 7}));
  // Index 12 of each octave holds the twelfth colour, 7, so the colours repeat in every octave.
  for (int octave = 0; octave < 5; ++octave) EXPECT_EQ(Grid.NoteColourTable[12 + 12 * octave], 7) << octave;
}

TEST_F(ConfigurationTest, ShortFileSetsWhatItHolds) {
  WriteFileText("plinka.cfg", "TRUE\nTRUE\n3\n6\n7\n");
  LoadConfiguration();
  // Three lines set the first three fills; the last two fills and all colours keep their start
  // values.
  EXPECT_EQ(Fills(), (std::vector<int>{3, 6, 7, 4, 5}));
  EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(ReadFileText("plinka.cfg"), "TRUE\nTRUE\n3\n6\n7\n") << "a file of more than two lines is not rewritten";
}

// Every bad line keeps its entry's default and is named in one warning; the good lines count.
TEST_F(ConfigurationTest, BadValuesKeepTheirDefaults) {
  WriteFileText("plinka.cfg", DosLines({"TRUE", "TRUE", "x", "12", "-1", " 6 octave 3", "3.5", "16", "", "7x", "+8",
                                        "255", "0", "15"}));
  testing::internal::CaptureStderr();
  LoadConfiguration();
  const std::string warnings = testing::internal::GetCapturedStderr();
  // Traced: x, 12 and -1 keep fills 0, 2 and 1; " 6 octave 3" gives 6; 3.5 keeps 5. For the
  // colours, 16, the empty line, 7x and 255 keep theirs, while +8, 0 and 15 are taken.
  EXPECT_EQ(Fills(), (std::vector<int>{0, 2, 1, 6, 5}));
  EXPECT_EQ(Colours(), (std::vector<int>{1, 2, 3, 8, 5, 0, 15, 10, 11, 12, 13, 14}));
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 8) << warnings;
  for (const char* line : {"line 3:", "line 4:", "line 5:", "line 7:", "line 8:", "line 9:", "line 10:", "line 12:"})
    EXPECT_NE(warnings.find(line), std::string::npos) << line << " in " << warnings;
}

TEST_F(ConfigurationTest, SaveWritesTheSwitchesAsTheyStand) {
  Toolkit.SpeechOn = false;
  // Index 4 is the fifth fill, so 11 shows as the seventh line.
  Grid.OctaveFillTable[4] = 11;
  SaveConfiguration();
  EXPECT_EQ(ReadFileText("plinka.cfg"), DosLines({"FALSE", "TRUE", "0", "2", "1", "4", "11", "1", "2", "3", "4", "5",
                                                  "6", "9", "10", "11", "12", "13", "14"}));
}

}  // namespace

// Live MIDI's settings follow the tables, where a version that knows only the
// tables never reads; a machine without live MIDI keeps them as they were.
TEST_F(ConfigurationTest, LiveMidiLinesFollowTheTablesAndAreKept) {
  const std::vector<std::string> tables = {"TRUE", "TRUE", "11", "10", "9", "8", "7", "15", "14", "13",
                                           "12",   "0",    "1",  "2",  "3", "4", "5", "6",  "7"};
  std::vector<std::string> lines = tables;
  for (const char* midi : {"MIDI out synth:in", "MIDI in keys:out", "MIDI channels players"}) lines.push_back(midi);
  WriteFileText("plinka.cfg", DosLines(lines));
  LoadConfiguration();
  EXPECT_EQ(Fills(), (std::vector<int>{11, 10, 9, 8, 7}));
  // The headless machine has no live MIDI, so saving writes back the three MIDI lines as they were
  // read.
  SaveConfiguration();
  EXPECT_EQ(ReadFileText("plinka.cfg"), DosLines(lines));

  // A machine with live MIDI is given them, and saves its own.
  struct LiveMidiMachine : HeadlessPlatform {
    using HeadlessPlatform::HeadlessPlatform;
    // These two overrides let a load hand the read settings to the machine and a save take them
    // back.
    std::optional<MidiSettings> LiveMidi() override { return settings; }
    void RestoreLiveMidi(const MidiSettings& restored) override { settings = restored; }
    MidiSettings settings;
  } live{HeadlessOptions{}};
  UsePlatform(&live);
  LoadConfiguration();
  EXPECT_EQ(live.settings, (MidiSettings{"synth:in", "keys:out", true, false}));
  live.settings = MidiSettings{"daw:in", "", false, true};
  SaveConfiguration();
  lines = tables;
  // The pair false, true saves as "one", and an empty in name leaves "MIDI in " with its blank.
  for (const char* midi : {"MIDI out daw:in", "MIDI in ", "MIDI channels one"}) lines.push_back(midi);
  EXPECT_EQ(ReadFileText("plinka.cfg"), DosLines(lines));
  // The local machine goes out of scope at the end of the test, so the fixture's machine is put
  // back.
  UsePlatform(&machine.platform);
}
