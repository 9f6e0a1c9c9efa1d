/*
 * Tests the toolkit's start state, its settings file, its category table, item selection and
 * colour names. Each fixture test runs in a scratch folder with a headless machine, and SetUp
 * calls InitToolkit("PLINKA") so that it starts from the start values. The settings file is the
 * program name plus ".cfg", found without regard to case. Its first line holds the speech switch
 * and its second the sound switch. LoadToolkitSettings reads it, or writes it when it is absent,
 * and SaveToolkitSettings replaces it in place.
 */
#include "toolkit/toolkit_settings.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "toolkit/colour_names.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

namespace fs = std::filesystem;

namespace {

struct SettingsTest : ::testing::Test {
  ScratchFolder folder;
  HeadlessMachine machine;
  void SetUp() override { InitToolkit("PLINKA"); }
};

TEST_F(SettingsTest, InitToolkitGivesTheStartValues) {
  // Every flag is set away from its start value first, so each expectation below proves that
  // InitToolkit resets it.
  Toolkit.QuitRequested = Toolkit.HelpRequested = Toolkit.SettingsChanged = true;
  Toolkit.SoundOn = Toolkit.SpeechOn = false;
  Toolkit.IdleSeconds = 40;
  Prompt.IdleHelpLimit = 375;
  InitToolkit("PLINKA");
  EXPECT_FALSE(Toolkit.QuitRequested || Toolkit.HelpRequested || Toolkit.SettingsChanged);
  EXPECT_TRUE(Toolkit.SoundOn && Toolkit.SpeechOn);
  EXPECT_EQ(Toolkit.IdleSeconds, 0);
  EXPECT_EQ(Prompt.IdleHelpLimit, 0);
  EXPECT_EQ(Prompt.IdleTimeoutLimit, 0);
  // Item 3 has its target even though no items are counted.
  EXPECT_EQ(Settings.Items[3].Target, 10);
  EXPECT_EQ(Settings.ItemCount, 0);
  EXPECT_EQ(Settings.BitImageStart, (std::vector<uint8_t>{27, 75}));
  EXPECT_EQ(Settings.LineEnd, (std::vector<uint8_t>{27, 74, 24}));
}

TEST_F(SettingsTest, NoFileLeavesTheTwoStartLines) {
  LoadToolkitSettings();
  EXPECT_TRUE(Toolkit.SpeechOn && Toolkit.SoundOn);
  // A missing file is created holding two TRUE lines with DOS line ends.
  EXPECT_EQ(ReadFileText("plinka.cfg"), DosLines({"TRUE", "TRUE"}));
}

// Only "FALSE" in capitals switches off; a missing or empty line means on.
TEST_F(SettingsTest, SwitchLinesAsRead) {
  const struct {
    const char* file;
    bool speech, sound;
  } cases[] = {
      {"FALSE\r\nFALSE\r\n", false, false}, {"TRUE\r\nFALSE\r\n", true, false},
      {"FALSE\nTRUE\n", false, true},       {"false\r\nFalse\r\n", true, true},
      {"FALSE\r\n", false, true},           {"", true, true},
      {"FALSE \r\n\r\n", true, true},       {"FALSE", false, true},
  };
  for (const auto& c : cases) {
    WriteFileText("plinka.cfg", c.file);
    InitToolkit("PLINKA");
    LoadToolkitSettings();
    EXPECT_EQ(Toolkit.SpeechOn, c.speech) << testing::PrintToString(c.file);
    EXPECT_EQ(Toolkit.SoundOn, c.sound) << testing::PrintToString(c.file);
    // Loading never rewrites a file it could read, whatever its line ends.
    EXPECT_EQ(ReadFileText("plinka.cfg"), c.file) << "a file that was read stays as it was";
  }
}

// The toolkit's PLINKA.cfg and the program's plinka.cfg are one file.
TEST_F(SettingsTest, FileIsFoundWithoutRegardToCaseAndReplacedInPlace) {
  WriteFileText("PLINKA.CFG", "FALSE\r\nFALSE\r\n");
  LoadToolkitSettings();
  EXPECT_FALSE(Toolkit.SpeechOn);
  Toolkit.SpeechOn = true;
  SaveToolkitSettings();
  EXPECT_EQ(ReadFileText("PLINKA.CFG"), DosLines({"TRUE", "FALSE"}));
  // The save leaves only the one file in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST_F(SettingsTest, TutoriumKeepsNoFile) {
  WriteFileText("tutorium.cfg", "FALSE\r\nFALSE\r\n");
  // For TUTORIUM the file is ignored, the home folder becomes ".", both switches stay on and
  // nothing is saved.
  InitToolkit("TUTORIUM");
  Settings.HomeFolder = "elsewhere";
  LoadToolkitSettings();
  EXPECT_EQ(Settings.HomeFolder, ".");
  EXPECT_TRUE(Toolkit.SpeechOn && Toolkit.SoundOn);
  fs::remove("tutorium.cfg");
  SaveToolkitSettings();
  EXPECT_FALSE(fs::exists("tutorium.cfg"));
}

// A folder in the file's place cannot be read or replaced, whoever runs the test.
TEST_F(SettingsTest, FileThatCannotBeWrittenWarnsOnceAndGoesOn) {
  fs::create_directory("Plinka.cfg");
  testing::internal::CaptureStderr();
  LoadToolkitSettings();
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Toolkit.SpeechOn && Toolkit.SoundOn);
  // The warning is one line that names the file, and loading goes on with both switches on.
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  EXPECT_NE(warning.find("Plinka.cfg"), std::string::npos) << warning;
  EXPECT_TRUE(fs::is_directory("Plinka.cfg"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST_F(SettingsTest, CategoryFoldersFollowTheHomeFolder) {
  FillCategoryTable();
  // The table is 1-based and its folders are built from the home folder ".".
  EXPECT_EQ(Settings.CategoryTable[1].Folder, ".");
  EXPECT_EQ(Settings.CategoryTable[1].Extension, "");
  EXPECT_EQ(Settings.CategoryTable[8].Folder, "./help");
  EXPECT_EQ(Settings.CategoryTable[8].Extension, ".V3S");
  EXPECT_EQ(Settings.CategoryTable[11].Folder, "./drawing");
  EXPECT_EQ(Settings.CategoryTable[11].Extension, ".IMG");
  // Categories 4 and 5 have no folder.
  for (int unused : {4, 5}) EXPECT_TRUE(Settings.CategoryTable[unused].Folder.empty());
}

TEST_F(SettingsTest, NextItem) {
  // No items, as in this program: the first call ends the main loop.
  EXPECT_EQ(NextItem(1), 1);
  EXPECT_TRUE(Toolkit.QuitRequested);

  Toolkit.QuitRequested = false;
  Settings.ItemCount = 3;
  Settings.Items[3].DoneCount = 10;
  // From item 2 the search passes item 3, complete once its DoneCount reaches its Target of 10,
  // and wraps to item 1.
  EXPECT_EQ(NextItem(2), 1) << "item 3 is complete and skipped";
  EXPECT_FALSE(Toolkit.QuitRequested);

  for (int item = 1; item <= 3; ++item) Settings.Items[item].DoneCount = 10;
  // When every item is complete, the search comes round to item 1 and QuitRequested is set.
  EXPECT_EQ(NextItem(1), 1) << "all complete: the last item looked at";
  EXPECT_TRUE(Toolkit.QuitRequested);
}

TEST(ColourName, NamesAndUnknown) {
  const std::pair<int, const char*> cases[] = {{0, "BLACK"},  {4, "RED"},      {12, "PINK"},   {13, "LIGHTPURPLE"},
                                               {15, "WHITE"}, {16, "unknown"}, {-1, "unknown"}};
  // Colours 0 to 15 have names, and anything outside that range gives "unknown".
  for (const auto& [colour, name] : cases) EXPECT_EQ(ColourName(colour), name) << colour;
}

}  // namespace
