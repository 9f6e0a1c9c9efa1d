/*
 * Turns the drawing into a line-based text file and back, and saves and loads that file in the
 * drawing folder. DrawingText writes a size line, a timing line, the shape's name, one line of
 * note numbers per grid row, an "f" line, and then the flash path as column and row pairs.
 * ApplyDrawingText splits the text into lines and each line into words, and chooses an action by
 * the first character of the first word. A set of letters changes settings, "f" hands every later
 * line to the path, and any other line fills one grid row at a write position that moves down.
 * SaveDrawing and LoadDrawing keep DrawingFiles.CurrentFileName, look names up without regard to
 * case, and report trouble in the prompt strip.
 */
#include "files/drawing_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "files/drawing_folder.h"
#include "files/file_chooser.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "platform/files/file_paths.h"
#include "platform/pc/dos_files.h"
#include "toolkit/beep.h"
#include "toolkit/program_records.h"
#include "toolkit/prompt_box.h"
#include "toolkit/text_helpers.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(DrawingFileState, DrawingFiles);

// LoadDrawing puts this into CurrentFileName whenever it refuses a name or cannot read the file.
const char* const kFailedLoadName = "?.???";

namespace {

constexpr size_t kFileNameLength = 30;
const char* const kLineEnd = "\r\n";
const char* const kLegalNames = "Legal file names are 1-8 characters... alphabet only and no spaces! ";
// The first path line holds 19 pairs and each later one holds 20, so a path of 45 nodes is written
// on lines of 19, 20 and 6 pairs.
constexpr int kFirstPathLineEntries = 19;
constexpr int kPathLineEntries = 20;

// Columns and rows count from 1, so InGrid turns away index 0 and anything past these last
// indices.
constexpr int kLastColumn = kGridColumns - 1;
constexpr int kLastRow = kGridRows - 1;

const std::map<DrawingKind, std::string> kExtensions = {{Picture, ".pic"}, {Template, ".tem"}};

// One question in the prompt strip. Esc gives it up without ending the program.
std::string Answer(int max_length, const std::string& question) {
  std::string answer = PromptText(max_length, 10, 10, question);
  if (!Toolkit.QuitRequested) return answer;
  Toolkit.QuitRequested = false;
  return "";
}

void RefuseName() {
  // Beeps high, low, high, then shows the rule for names and waits for one key.
  for (const uint16_t frequency : {1000, 500, 1000}) Beep(frequency);
  Answer(1, kLegalNames);
}

bool InGrid(int column, int row) { return column >= 1 && column <= kLastColumn && row >= 1 && row <= kLastRow; }

std::vector<std::string> WordsOf(std::string line) {
  // A CR LF file split at each LF leaves a CR on every line. Each written row also ends in two
  // spaces, so both are trimmed before the line is split into words.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::vector<std::string> words;
  // The position is 1-based, and the loop ends only because NextWord moves it past the word it
  // returns.
  for (size_t position = 1; position <= line.size();) words.push_back(NextWord(line, position));
  return words;
}

std::string Word(const std::vector<std::string>& words, size_t index) {
  // A missing word reads as an empty string, so a short line such as "g 5" is treated as having no
  // row.
  return index < words.size() ? words[index] : "";
}

// A timing value that is missing, no number, or out of range keeps the old one.

// Where the next row line goes: the editor's cursor, as on the PC, but counted
// in whole numbers so that a long file can never wrap back into the grid.
struct WritePosition {
  int column = 1, row = 1;
};

using LineAction = void (*)(const std::vector<std::string>& words, WritePosition& at);

// Built once on the first call. Letters are matched by case, so "s" sets the size and "S" sets the
// square shape. Any line whose first word starts with one of these letters is never read as a grid
// row.
const std::map<char, LineAction>& LineActions() {
  static const std::map<char, LineAction> actions = {
      {'S', [](const auto&, auto&) { Grid.DotShape = Square; }},
      {'C', [](const auto&, auto&) { Grid.DotShape = Circle; }},
      {'T', [](const auto&, auto&) { Grid.DotShape = Triangle; }},
      {'g',
       [](const auto& words, auto& at) {
         const int column = TextToNumber(Word(words, 1)), row = TextToNumber(Word(words, 2));
         // The write position moves only when both numbers fall inside the grid. Otherwise the
         // line is ignored.
         if (InGrid(column, row)) at = {column, row};
       }},
      {'t',
       [](const auto& words, auto&) {
         Timing.Tempo = ReachableTiming(TextToReal(Word(words, 1)), Timing.Tempo, kTempoCeiling);
         Timing.Trans = ReachableTiming(TextToReal(Word(words, 2)), Timing.Trans, kTransCeiling);
         // Both values are settled first, so Calibrate sees the pair as the file gave it.
         Calibrate(Timing.Tempo, Timing.Trans);
       }},
      {'s',
       [](const auto& words, auto&) {
         // A count outside 1 to the last index is clamped, so "s 200 0" gives the last column
         // index and one row. FitDotSizeToGrid then sizes the dots again for the new counts.
         Grid.ColumnCount = static_cast<int8_t>(std::clamp(TextToNumber(Word(words, 1)), 1, kLastColumn));
         Grid.RowCount = static_cast<int8_t>(std::clamp(TextToNumber(Word(words, 2)), 1, kLastRow));
         FitDotSizeToGrid();
       }},
  };
  return actions;
}

// Each word fills one cell. The column still moves on for words past the grid's edge, so extra
// words are dropped and nothing is stored outside the grid. A picture cell takes the value twice
// and is marked painted unless the word is exactly "-1". A template cell takes the value once,
// with -1 and 0 in its other fields.
void ReadRow(DrawingKind kind, const std::vector<std::string>& words, WritePosition& at) {
  for (const std::string& word : words) {
    if (InGrid(at.column, at.row)) {
      GridCell& cell = Cell(at.column, at.row);
      const auto value = static_cast<int8_t>(DigitValue(word));
      if (kind == Picture) {
        cell = {value, value, static_cast<int8_t>(word != "-1")};
      } else {
        cell = {value, -1, 0};
      }
    }
    ++at.column;
  }
  at.column = 1;
  ++at.row;
}

// Reads the words of every remaining line two at a time. A pair outside the grid is skipped, and
// once the path reaches kLongestFlashPath every later pair is dropped.
FlashNodes ReadPath(const std::vector<std::string>& lines, size_t first) {
  FlashNodes path;
  for (size_t i = first; i < lines.size(); ++i) {
    const std::vector<std::string> words = WordsOf(lines[i]);
    for (size_t w = 0; w < words.size(); w += 2) {
      const int column = TextToNumber(words[w]), row = TextToNumber(Word(words, w + 1));
      if (InGrid(column, row) && path.size() < kLongestFlashPath)
        path.push_back({static_cast<uint8_t>(column), static_cast<uint8_t>(row)});
    }
  }
  return path;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // When there is no more LF, find gives npos and the line runs to the end of the text. A final
    // LF adds no empty line, and empty text gives no lines.
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void WriteDrawingFile(const std::string& stored_name) {
  const std::string reason = WriteWholeFile(JoinPath(kDrawingFolder, stored_name), DrawingText());
  if (!reason.empty()) Answer(1, "Can't save " + stored_name + ": " + reason + ". Press a key ");
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::string& text) {
  return ReadPlainFile(path, kLargestDrawingBytes, text);
}

std::string WriteWholeFile(const std::string& path, const std::string& text) {
  std::string reason;
  ReplaceFile(path, text, reason);
  return reason;
}

std::string DrawingExtension(DrawingKind kind) { return kExtensions.at(kind); }

std::string DrawingFileName(DrawingKind kind, const std::string& name) {
  const std::string cut = name.substr(0, kFileNameLength);
  // The name is cut to 30 characters first, and a dot anywhere keeps the name's own ending. For
  // example, "song" as a picture becomes "song.pic", and "tune.tem" stays as it is. An empty name
  // becomes just the extension, four characters long, which is what sends LoadDrawing to the
  // chooser.
  return cut.find('.') != std::string::npos ? cut : cut + DrawingExtension(kind);
}

std::string DrawingText() {
  std::string text = "s " + NumberToText(Grid.ColumnCount) + " " + NumberToText(Grid.RowCount) + kLineEnd;
  text += "t " + RealToText(Timing.Tempo) + " " + RealToText(Timing.Trans) + kLineEnd;
  text += std::string(ShapeNames[Grid.DotShape]) + kLineEnd;
  for (int row = 1; row <= Grid.RowCount; ++row) {
    for (int column = 1; column <= Grid.ColumnCount; ++column) text += NumberToText(Cell(column, row).note) + " ";
    text += std::string(" ") + kLineEnd;
  }
  // The "f" line must come last: reading stops treating lines as rows at "f" and takes everything
  // after it as path pairs.
  text += std::string("f") + kLineEnd;
  int on_line = 0, line_length = kFirstPathLineEntries;
  for (const FlashNode& node : Flash.FlashPath) {
    text += NumberToText(node.Column) + " " + NumberToText(node.Row) + " ";
    // A line end follows only a full line of pairs, so a path of exactly 19 nodes ends with a line
    // end and a path of 10 nodes does not.
    if (++on_line == line_length) {
      text += std::string(" ") + kLineEnd;
      on_line = 0;
      line_length = kPathLineEntries;
    }
  }
  return text;
}

void ApplyDrawingText(DrawingKind kind, const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  WritePosition at;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = WordsOf(lines[i]);
    if (words.empty()) continue;
    const char first = words[0][0];
    // Lines after "f" are never checked for commands. They all belong to the path.
    if (first == 'f') {
      ReplaceFlashPath(ReadPath(lines, i + 1));
      break;
    }
    const auto action = LineActions().find(first);
    if (action != LineActions().end()) action->second(words, at);
    else ReadRow(kind, words, at);
  }
  // The cursor lands where the next row would have gone, kept inside the grid. After 30 rows read
  // from row 1, it sits at column 1, row 31, or at the last row if the grid has fewer.
  Grid.CursorColumn = static_cast<uint8_t>(std::clamp(at.column, 1, kLastColumn));
  Grid.CursorRow = static_cast<uint8_t>(std::clamp(at.row, 1, kLastRow));
}

void SaveDrawing(DrawingKind kind, const std::string& name) {
  std::string& file_name = DrawingFiles.CurrentFileName;
  // CurrentFileName changes before any check, so a refused name also becomes the current name.
  file_name = DrawingFileName(kind, name);
  const std::string stored = FindStoredName(file_name);
  if (!IsPlainFileName(file_name)) {
    RefuseName();
  } else if (!stored.empty()) {
    if (UpperCaseText(Answer(1, "File exists. Are you sure (y/n) ? ")) == "Y") WriteDrawingFile(stored);
  } else if (file_name.size() > 4) {
    WriteDrawingFile(file_name);
  }
}

void LoadDrawing(DrawingKind kind, const std::string& name, bool asked) {
  std::string& file_name = DrawingFiles.CurrentFileName;
  const std::string before = file_name;
  file_name = DrawingFileName(kind, name);
  // The chooser reads the ending it lists from CurrentFileName, which is why the name is set
  // before the call. If a drawing is chosen, the chooser replaces CurrentFileName with that name.
  // Any four-character name opens the chooser, not only an empty one.
  if (file_name.size() == 4 && !ChooseStoredDrawing()) {
    file_name = before;  // the list was given up: nothing is loaded
    return;
  }
  if (!IsPlainFileName(file_name)) {
    RefuseName();
    file_name = kFailedLoadName;
    return;
  }
  const std::string stored = FindStoredName(file_name);
  const std::string path = JoinPath(kDrawingFolder, stored);
  // What is no plain file (nothing, a folder, a FIFO, a device) is no
  // drawing: never opened, so nothing waits on it, and named as such only to
  // the user who asked for it. A file that is there and cannot be read (too
  // large to be a drawing, a read error) says why.
  const bool plain = !stored.empty() && IsPlainFile(path);
  // The reason starts out non-empty, so a missing or non-plain file takes the failure branch
  // without any read.
  std::string text, reason = "no plain file";
  if (plain) reason = ReadWholeFile(path, text);
  if (!reason.empty()) {
    if (plain) Answer(1, "Can't load " + stored + ": " + reason + ". Press a key ");
    else if (asked && file_name.size() > 4) Answer(1, "No drawing is named " + file_name + ". Press a key ");
    file_name = kFailedLoadName;
    return;
  }
  // The text is applied only after the whole file has been read.
  ApplyDrawingText(kind, text);
}
