#include "toolkit/help_viewer.h"

#include <gtest/gtest.h>

#include "grid/grid_display.h"
#include "platform/machine.h"
#include "test_support.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace fs = std::filesystem;

namespace {

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "help line " + std::to_string(i) + "\r\n";
  return text;
}

// The viewer in a folder of its own, with the program's eleven package names
// and no installed help text to fall back on.
struct Viewer {
  ScratchFolder folder;
  HeadlessMachine machine;
  explicit Viewer(const std::string& keys, const std::string* help_text = nullptr) : machine(keys) {
    InitToolkit("PLINKA");
    StartGraphics();
    Help.DataFolders.clear();
    Help.PackageFileList.assign(11, "PLINKA.PIC");
    if (help_text) WriteFileText("help/PLINKA.hlp", *help_text);
  }
  // ShowHelp, telling whether it ran out of keys (waited for one more than given).
  bool ShowHelpRunsOut() {
    try {
      ShowHelp("PLINKA");
      return false;
    } catch (const CloseRequested&) { return true; }
  }
};

void ExpectReturnedState() {
  EXPECT_FALSE(Toolkit.QuitRequested);
  EXPECT_FALSE(Toolkit.HelpRequested);
  EXPECT_EQ(Toolkit.LastKeyCode, 1);
  EXPECT_EQ(Toolkit.LastKeyChar, ' ');
}

TEST(HelpFilePath, HelpFolderThenCurrentFolderThenData) {
  ScratchFolder folder;
  HeadlessMachine machine;
  Help.DataFolders = {(folder.path / "data").string()};
  EXPECT_EQ(HelpFilePath("PLINKA"), "");
  WriteFileText("data/help/PLINKA.hlp", "installed");
  EXPECT_EQ(ReadFileText(HelpFilePath("PLINKA")), "installed");
  WriteFileText("plinka.HLP", "current");
  EXPECT_EQ(ReadFileText(HelpFilePath("PLINKA")), "current");
  WriteFileText("Help/Plinka.hlp", "help folder");
  EXPECT_EQ(ReadFileText(HelpFilePath("PLINKA")), "help folder");
}

TEST(HelpFilePath, TheProgramFindsItsOwnText) {
  HeadlessMachine machine;
  ScratchFolder folder;
  const std::string path = HelpFilePath("PLINKA");
  ASSERT_NE(path, "");
  EXPECT_NE(ReadFileText(path).find("OPTIONS MENU"), std::string::npos);
}

// Twenty lines fill one page: one page prompt, then the package list and its
// closing prompt: two keys in all.
TEST(ShowHelp, TwentyLinesShowThePagePromptOnce) {
  const std::string text = NumberedLines(20);
  Viewer viewer("Space Enter", &text);
  EXPECT_FALSE(viewer.ShowHelpRunsOut());
  EXPECT_THROW(Pc().KeyWaiting(), CloseRequested) << "every key was taken";
  ExpectReturnedState();
}

TEST(ShowHelp, PagesUntilTheEnd) {
  const struct {
    int lines;
    int keys_needed;  // page prompts and the closing prompt
  } cases[] = {{0, 1}, {1, 1}, {19, 1}, {21, 2}, {40, 3}, {41, 3}};
  for (const auto& c : cases) {
    const std::string text = NumberedLines(c.lines);
    std::string keys;
    for (int i = 1; i < c.keys_needed; ++i) keys += "x ";
    {
      Viewer short_of_one(keys, &text);
      EXPECT_TRUE(short_of_one.ShowHelpRunsOut()) << c.lines << " lines";
    }
    Viewer viewer(keys + "Enter", &text);
    EXPECT_FALSE(viewer.ShowHelpRunsOut()) << c.lines << " lines";
  }
}

TEST(ShowHelp, EscAtAPagePromptReturnsAtOnce) {
  const std::string text = NumberedLines(45);
  Viewer viewer("Esc d", &text);
  ShowHelp("PLINKA");
  ExpectReturnedState();
  ASSERT_TRUE(Pc().KeyWaiting()) << "no closing prompt took a key";
  EXPECT_EQ(Pc().ReadKeyByte(), 'd');
}

TEST(ShowHelp, F1TurnsThePageAndF2F3ToggleTheSwitches) {
  const std::string text = NumberedLines(60);
  Viewer viewer("F1 F2 F3 Enter", &text);
  EXPECT_FALSE(viewer.ShowHelpRunsOut());
  EXPECT_FALSE(Toolkit.SoundOn);
  EXPECT_FALSE(Toolkit.SpeechOn);
  EXPECT_TRUE(Toolkit.SettingsChanged);
  ExpectReturnedState();
}

// An arrow key closes the viewer whole: its scan code (Down is 80, "P") must not
// reach the editor as a print command.
TEST(ShowHelp, ExtendedKeyAtTheClosingPromptIsTakenWhole) {
  const std::string text = NumberedLines(3);
  Viewer viewer("Down", &text);
  ShowHelp("PLINKA");
  EXPECT_THROW(Pc().KeyWaiting(), CloseRequested) << "every key was taken";
  ExpectReturnedState();
  EXPECT_EQ(Gfx().GetPixel(1, 40), 0) << "the screen is cleared";
}

TEST(ShowHelp, MissingFileChangesNothingOnScreen) {
  Viewer viewer("d");
  Toolkit.QuitRequested = Toolkit.HelpRequested = true;
  Gfx().SetColour(9);
  Gfx().Line(0, 100, 639, 100);
  const std::vector<uint8_t> before = Gfx().Pixels();
  ShowHelp("PLINKA");
  EXPECT_EQ(Gfx().Pixels(), before);
  ExpectReturnedState();
  EXPECT_TRUE(Pc().KeyWaiting());
}

}  // namespace
