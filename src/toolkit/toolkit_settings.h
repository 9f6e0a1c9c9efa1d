// The toolkit's start-up, its two switches in the configuration file, the
// folders of its resource categories and the chooser of activity items.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A row of the resource category table: where material of one kind is kept.
struct Category {
  std::string Folder;     // at most 40 characters; empty: row not in use
  std::string Extension;  // at most 4 characters, with its dot
};

struct ActivityItem {
  int16_t Target = 0;
  int16_t DoneCount = 0;
};

constexpr int kCategoryRows = 11;
constexpr int kItemSlots = 3;

struct ToolkitSettingsState {
  std::string ProgramId;                                    // names the configuration file; TUTORIUM keeps no file
  std::string HomeFolder = ".";                             // at most 40 characters
  bool ConfigUnreadable = false;                            // the configuration file is there but cannot be read
  std::array<Category, kCategoryRows + 1> CategoryTable{};  // rows 1..11
  std::array<ActivityItem, kItemSlots + 1> Items{};         // items 1..3
  int16_t ItemCount = 0;
  // The printer's control bytes: the start of a bit-image run (count bytes
  // follow) and the line end (sent after a carriage return).
  std::vector<uint8_t> BitImageStart;
  std::vector<uint8_t> LineEnd;
};

extern ToolkitSettingsState Settings;

void InitToolkit(const std::string& program_id);
void LoadToolkitSettings();
void SaveToolkitSettings();
void FillCategoryTable();
int16_t NextItem(int16_t current);

// The configuration file, found in the home folder without regard to case; a
// new one is made with the lower-case name.
std::string ConfigFilePath();
// Its lines without their line ends (CR LF or LF); false when it cannot be read.
bool ReadConfigLines(std::vector<std::string>& lines);
// Replaces it whole with lines ended CR LF. A failure is one warning on
// standard error; the program goes on with the values it holds.
void WriteConfigLines(const std::vector<std::string>& lines);
std::string SwitchText(bool on);
