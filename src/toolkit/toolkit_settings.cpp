/*
 * Sets up the toolkit's shared state and keeps its speech and sound switches in a per-program
 * configuration file. InitToolkit comes first, since the file name comes from the program id it
 * stores. LoadToolkitSettings then reads the file or writes a new one, and FillCategoryTable
 * builds its folders from HomeFolder. A file that is found but cannot be read sets
 * ConfigUnreadable, which stops WriteConfigLines from touching it.
 */
#include "toolkit/toolkit_settings.h"

#include <cctype>

#include "platform/files/file_paths.h"
#include "platform/pc/dos_files.h"
#include "platform/text_sink.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/program_records.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(ToolkitSettingsState, Settings);

namespace {

constexpr const char* kNoFileProgram = "TUTORIUM";
// The settings are a few dozen short lines; a file far larger is not them.
constexpr size_t kLargestConfigBytes = size_t{64} * 1024;

struct CategoryRow {
  int row;
  const char* subfolder;  // under the home folder; empty: the home folder itself
  const char* extension;
};

// Rows 4 and 5 are not listed, so they keep an empty folder, which marks them unused.
constexpr CategoryRow kCategoryFolders[] = {
    {1, "", ""},         {2, "image", ".IMG"},  {3, "alpha", ".V3S"},    {6, "pro", ".V3S"},      {7, "demo", ".V3S"},
    {8, "help", ".V3S"}, {9, "number", ".V3S"}, {10, "animate", ".V3S"}, {11, "drawing", ".IMG"},
};

std::string ConfigFileName() {
  std::string name = Settings.ProgramId + ".cfg";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::string SwitchText(bool on) { return on ? "TRUE" : "FALSE"; }

void InitToolkit(const std::string& program_id) {
  // Resetting the whole record also clears ConfigUnreadable, so a new start may write the file
  // again.
  Settings = ToolkitSettingsState{};
  Settings.ProgramId = program_id;
  Toolkit.QuitRequested = Toolkit.HelpRequested = Toolkit.SettingsChanged = false;
  Toolkit.IdleSeconds = 0;
  Toolkit.SpeechOn = Toolkit.SoundOn = true;
  Display.MouseInUse = false;
  Prompt.IdleHelpLimit = Prompt.IdleTimeoutLimit = 0;
  FreeBoxArea();
  Toolkit.ToolkitBackColour = 0;
  Toolkit.ToolkitTextColour = 15;
  for (int item = 1; item <= kItemSlots; ++item) Settings.Items[item] = ActivityItem{10, 0};
  Settings.BitImageStart = {27, 75};
  Settings.LineEnd = {27, 74, 24};
}

std::string ConfigFilePath() {
  const std::string name = ConfigFileName();
  const auto found = FindWithoutCase(Settings.HomeFolder, name);
  return found ? *found : JoinPath(Settings.HomeFolder, name);
}

bool ReadConfigLines(std::vector<std::string>& lines) {
  const std::string path = ConfigFilePath();
  // A missing file raises no complaint; the caller then writes a fresh one.
  if (!Exists(path)) return false;
  std::string text;
  const std::string reason = ReadPlainFile(path, kLargestConfigBytes, text);
  if (!reason.empty()) {
    // The user's settings may be in there: start with the start values, and
    // never write over what this run could not read.
    if (!Settings.ConfigUnreadable)
      Complain("the settings in " + path + " cannot be read (" + reason +
               "); the start values are used and the file is left as it is");
    // The flag is set after the warning, so a second failed read in the same run warns no more.
    Settings.ConfigUnreadable = true;
    return false;
  }
  lines = PlainLines(text);
  return true;
}

void WriteConfigLines(const std::vector<std::string>& lines) {
  if (Settings.ConfigUnreadable) return;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const std::string path = ConfigFilePath();
  std::string error;
  if (!ReplaceFile(path, bytes, error)) Complain("the settings could not be saved in " + path + ": " + error);
}

void LoadToolkitSettings() {
  Settings.HomeFolder = ".";
  if (Settings.ProgramId == kNoFileProgram) return;
  std::vector<std::string> lines;
  if (!ReadConfigLines(lines)) {
    // A missing file is written with the current switches; for an unreadable one the write is
    // skipped.
    SaveToolkitSettings();
    return;
  }
  // With the padding to two lines, only a line that is exactly "FALSE" turns a switch off; a short
  // file or "false" leaves it on.
  lines.resize(std::max<size_t>(lines.size(), 2));
  Toolkit.SpeechOn = lines[0] != "FALSE";
  Toolkit.SoundOn = lines[1] != "FALSE";
}

void SaveToolkitSettings() {
  if (Settings.ProgramId == kNoFileProgram) return;
  WriteConfigLines({SwitchText(Toolkit.SpeechOn), SwitchText(Toolkit.SoundOn)});
}

void FillCategoryTable() {
  Settings.CategoryTable = {};
  for (const CategoryRow& row : kCategoryFolders) {
    std::string folder = Settings.HomeFolder;
    // With home ".", row 8 becomes "./help" with ".V3S"; row 1 is the home folder itself.
    if (*row.subfolder != '\0') folder += std::string("/") + row.subfolder;
    Settings.CategoryTable[row.row] = Category{folder, row.extension};
  }
}

int16_t NextItem(int16_t current) {
  // Steps from current to the next item, wrapping to 1 after ItemCount, and stops at the first
  // item not complete (DoneCount below Target). Slots above kItemSlots never count as complete.
  auto complete = [](int item) {
    return item <= kItemSlots && Settings.Items[item].DoneCount >= Settings.Items[item].Target;
  };
  int seen = 0;
  for (;;) {
    if (++current > Settings.ItemCount) current = 1;
    const bool stop = !complete(current);
    if (!stop) ++seen;
    // Quit is requested once ItemCount complete items have been passed, as when all three are
    // done; with ItemCount 0 this happens on the first step.
    if (seen == Settings.ItemCount) {
      Toolkit.QuitRequested = true;
      break;
    }
    if (stop) break;
  }
  StartClock();
  return current;
}
