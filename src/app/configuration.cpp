/*
 * Reads and writes the configuration file as a list of lines: two switch lines, seventeen table
 * lines (five octave fill patterns, then twelve pitch-class colours), then any later lines, from
 * which the live MIDI settings are parsed. LoadConfiguration first puts the program's state back
 * to its start values, so a table line that is missing or out of range leaves the default in
 * place. Entries() ties each file line to the table byte it fills, so reading (ReadTables) and
 * writing (TableLines) walk the same order. Later lines read at load are kept in LaterLines and
 * written back unchanged unless the machine reports live MIDI settings of its own.
 */
#include "app/configuration.h"

#include <charconv>
#include <string>
#include <vector>

#include "app/demo_mode.h"
#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "platform/files/file_paths.h"
#include "platform/machine.h"
#include "platform/quoted_text.h"
#include "platform/text_sink.h"
#include "toolkit/help_viewer.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {

constexpr int kOctaves = 5;
constexpr int kPitchClasses = 12;
constexpr size_t kSwitchLines = 2;
constexpr size_t kTableLines = 17;
// Live MIDI's settings follow the tables, a line each, where a version that
// knows only the tables reads nothing.
const std::string kMidiOutLine = "MIDI out ", kMidiInLine = "MIDI in ", kMidiChannelsLine = "MIDI channels ";

// The lines after the tables, as read; written back as they were when this
// machine has no live MIDI of its own to say.
std::vector<std::string> LaterLines;

// What the help viewer lists as the complete package: the files that come with
// the program, its help text and its drawings.
const char* const kPackageFiles[] = {
    "PLINKA.hlp", "PLINKA.pic", "CHORDS.pic", "GARDEN.pic", "RIVER.pic", "SCALES.pic",
    "SPIRAL.pic", "WAVES.pic",  "HEART.tem",  "SMILE.tem",  "STAR.tem",
};

// The table entries in file order: five fill patterns, then twelve colours.
struct Entry {
  // Points straight into the grid's tables, so ReadTables writes through it and TableLines reads
  // through it, and file order cannot drift from table order.
  uint8_t* value;
  int highest;
  const char* what;
};

std::vector<Entry> Entries() {
  std::vector<Entry> entries;
  entries.reserve(kOctaves + kPitchClasses);
  for (int octave = 0; octave < kOctaves; ++octave)
    entries.push_back({&Grid.OctaveFillTable[octave], raster::kPatternCount - 1, "fill pattern 0..11"});
  for (int pitch_class = 1; pitch_class <= kPitchClasses; ++pitch_class)
    entries.push_back({&Grid.NoteColourTable[pitch_class], 15, "colour 0..15"});
  return entries;
}

void SetPitchClassColour(int pitch_class, uint8_t colour) {
  // Index is pitch class plus 12 per octave: pitch class 3 fills indices 3, 15, 27, 39 and 51.
  for (int octave = 0; octave < kOctaves; ++octave) Grid.NoteColourTable[pitch_class + 12 * octave] = colour;
}

// The whole number at the start of a line (blanks before it and words after it allowed).
bool WholeNumber(const std::string& line, int& number) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const char* end = line.data() + line.size();
  // from_chars takes no leading '+', so it is stepped over here; a '-' stays and reads as a
  // negative number, which the range check in ReadTables then refuses.
  const char* first = line.data() + start + (line[start] == '+' ? 1 : 0);
  const auto [stop, error] = std::from_chars(first, end, number);
  // The number must end the line or be followed by a blank: "7" and " 7 bright" give 7, "7x"
  // fails. A number too large for an int also fails, as from_chars reports it out of range.
  return error == std::errc{} && (stop == end || *stop == ' ' || *stop == '\t');
}

void ReadTables(const std::vector<std::string>& lines) {
  const std::vector<Entry> entries = Entries();
  const std::string file = FileNameOf(ConfigFilePath());
  // A short file ends the loop early; the entries it lacks keep their defaults with no complaint.
  for (size_t i = 0; i < entries.size() && kSwitchLines + i < lines.size(); ++i) {
    const std::string& line = lines[kSwitchLines + i];
    int number = 0;
    if (WholeNumber(line, number) && number >= 0 && number <= entries[i].highest) {
      *entries[i].value = static_cast<uint8_t>(number);
    } else {
      Complain(file + " line " + std::to_string(kSwitchLines + i + 1) + ": \"" + QuotedExcerpt(line) + "\" is not a " +
               entries[i].what + "; the default " + std::to_string(*entries[i].value) + " is kept");
    }
  }
  // This runs even when every line was refused, so after a read the four upper octaves always
  // repeat the lowest one.
  for (int pitch_class = 1; pitch_class <= kPitchClasses; ++pitch_class)
    SetPitchClassColour(pitch_class, Grid.NoteColourTable[pitch_class]);
}

std::vector<std::string> TableLines() {
  std::vector<std::string> lines;
  for (const Entry& entry : Entries()) lines.push_back(std::to_string(*entry.value));
  return lines;
}

bool StartsWith(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }

MidiSettings ReadMidiSettings(const std::vector<std::string>& lines) {
  MidiSettings settings;
  for (const std::string& line : lines) {
    // Each prefix includes its trailing space. When a prefix appears twice, the later line wins.
    // For channels, any text but "players" means one channel.
    if (StartsWith(line, kMidiOutLine)) settings.output = line.substr(kMidiOutLine.size());
    if (StartsWith(line, kMidiInLine)) settings.input = line.substr(kMidiInLine.size());
    if (StartsWith(line, kMidiChannelsLine))
      settings.channel_per_player = line.substr(kMidiChannelsLine.size()) == "players";
  }
  return settings;
}

std::vector<std::string> MidiLines(const MidiSettings& settings) {
  return {kMidiOutLine + settings.output, kMidiInLine + settings.input,
          kMidiChannelsLine + (settings.channel_per_player ? "players" : "one")};
}

void WriteConfiguration(std::vector<std::string> lines) {
  const std::vector<std::string> tables = TableLines();
  lines.insert(lines.end(), tables.begin(), tables.end());
  const std::optional<MidiSettings> midi = Pc().LiveMidi();
  // Live MIDI settings reported by the machine replace the stored lines; without them, whatever
  // followed the tables when the file was read is written back as it was.
  const std::vector<std::string> later = midi ? MidiLines(*midi) : LaterLines;
  lines.insert(lines.end(), later.begin(), later.end());
  WriteConfigLines(lines);
}

}  // namespace

void LoadConfiguration() {
  // Everything is set to its start value before the file is read, so each value the file lacks or
  // gets wrong stays at that value.
  Prompt.IdleTimeoutLimit = 1200;
  Prompt.IdleHelpLimit = 300;
  Grid.CurrentPitchClass = 4;
  Grid.CurrentOctave = 2;
  Grid.OutlineColour = 15;
  Grid.DotShape = Circle;
  Grid.EditMode = Move;
  ClearFlashPath();
  Flash.FlashRecording = Flash.FlashPlaying = false;
  Players = PlayerState{};
  Demo.DemoPending = true;
  GridDisplay.ClearSquaresOnWipe = false;
  Grid.MarkedColumn = Grid.MarkedRow = 1;
  DrawingFiles.CurrentFileName = "plinka";
  Grid.OctaveFillTable = GridState::kDefaultOctaveFills;
  Grid.NoteColourTable = GridState::DefaultNoteColours();

  // Cleared first, so a file without later lines does not keep those of an earlier load.
  LaterLines.clear();
  std::vector<std::string> lines;
  if (ReadConfigLines(lines)) {
    if (lines.size() > kSwitchLines + kTableLines) {
      LaterLines.assign(lines.begin() + kSwitchLines + kTableLines, lines.end());
      Pc().RestoreLiveMidi(ReadMidiSettings(LaterLines));
    }
    // A file with no more than the switch lines (none at all included) is filled up with "on"
    // switches and rewritten at once with the default tables. A file that cannot be read is left
    // alone and not written.
    if (lines.size() > kSwitchLines) {
      ReadTables(lines);
    } else {
      // The switch lines stay as the user left them (a missing one reads as on).
      lines.resize(kSwitchLines, SwitchText(true));
      WriteConfiguration(lines);
    }
  }
  // Set whether or not the file could be read.
  Help.PackageFileList.assign(std::begin(kPackageFiles), std::end(kPackageFiles));
}

// Speech comes first, then sound; WriteConfiguration appends the tables and the later lines.
void SaveConfiguration() { WriteConfiguration({SwitchText(Toolkit.SpeechOn), SwitchText(Toolkit.SoundOn)}); }
