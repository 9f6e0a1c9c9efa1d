#include "toolkit/help_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc/dos_files.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/program_records.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(HelpState, Help);

namespace {

constexpr int kFirstRow = 4;
constexpr int kLastRow = 23;  // twenty lines a page
constexpr size_t kLongestLine = 255;
constexpr size_t kLongestFileName = 12;
// The help text is a few pages; a file far larger is not it.
constexpr size_t kLargestHelpBytes = size_t{1024} * 1024;

void WaitForKey() {
  while (!Pc().KeyWaiting()) {}
}

// The text rows of the viewer: row r stands at y = r times the line pitch.
// The page's words go to the platform too, whole, before each wait for a key.
struct HelpPage {
  int pitch = Gfx().TextHeight("A") + 2;
  std::vector<std::string> words;
  void Write(int row, const std::string& text) {
    Gfx().OutTextXY(1, row * pitch, text);
    words.push_back(text);
  }
  void Shown() {
    Pc().ShowWords(words, false);
    words.clear();
  }
};

}  // namespace

std::string HelpFilePath(const std::string& name) {
  const std::string file = name + ".hlp";
  std::vector<std::pair<std::string, std::string>> places = {{Settings.HomeFolder, "help/" + file}, {".", file}};
  for (const std::string& folder : Help.DataFolders) places.emplace_back(folder, "help/" + file);
  for (const auto& [folder, relative] : places)
    if (const auto found = FindWithoutCase(folder, relative)) return *found;
  return "";
}

void ShowHelp(const std::string& name) {
  const std::string path = HelpFilePath(name);
  std::string text;
  if (!path.empty() && ReadPlainFile(path, kLargestHelpBytes, text).empty()) {
    const std::vector<std::string> lines = PlainLines(text);
    raster::Raster& gfx = Gfx();
    gfx.ClearDevice();
    SelectProgramTextStyle();
    gfx.SetColour(Toolkit.ToolkitTextColour);
    HelpPage page;
    int row = kFirstRow;
    for (size_t i = 0; i < lines.size() && !Toolkit.QuitRequested; ++i) {
      page.Write(row++, lines[i].substr(0, kLongestLine));
      if (row > kLastRow) {
        page.Write(++row, "Press escape to return or any key for more help");
        page.Shown();
        WaitForKey();
        ReadHelpKeyCode();
        gfx.ClearDevice();
        row = kFirstRow;
      }
    }
    if (!Toolkit.QuitRequested) {
      int closing_row = row + 7;
      if (!Help.PackageFileList.empty()) {
        gfx.ClearDevice();
        page.Write(kFirstRow, "List of files in the complete package");
        const int count = static_cast<int>(Help.PackageFileList.size());
        for (int i = 1; i <= count; ++i) page.Write(i + 5, Help.PackageFileList[i - 1].substr(0, kLongestFileName));
        closing_row = count + 7;
      }
      page.Write(closing_row, "Press enter to return");
      page.Shown();
      // The whole key is taken: an extended key must not leave its scan code
      // behind for the editor to read as a letter command.
      WaitForKey();
      if (Pc().ReadKeyByte() == kExtendedKeyByte) Pc().ReadKeyByte();
    }
    Pc().ShowWords({}, false);
    gfx.ClearDevice();
    SelectProgramTextStyle();
  }
  ForgetClicks();
  Toolkit.QuitRequested = false;
  Toolkit.LastKeyChar = ' ';
  Toolkit.LastKeyCode = kNoCommandCode;
  Toolkit.HelpRequested = false;
}
