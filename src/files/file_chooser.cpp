#include "files/file_chooser.h"

#include <vector>

#include "files/drawing_files.h"
#include "files/drawing_folder.h"
#include "platform/machine.h"
#include "toolkit/display.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

namespace {

// Positions in text cells: names go down a column of nine, then the next column.
constexpr int kFirstCell = 5;
constexpr int kRowStep = 2;
constexpr int kRowEnd = 23;
constexpr int kColumnStep = 11;
constexpr int kAnswerLength = 8;

// Calls listed(name without its ending, column, row in text cells) for each
// stored drawing with that ending, in the order the list shows them.
template <typename Listed>
void ForEachListed(const std::string& ending, Listed listed) {
  int column = kFirstCell, row = kFirstCell;
  for (const std::string& name : StoredDrawings(ending)) {
    listed(name.substr(0, name.size() - ending.size()), column, row);
    row += kRowStep;
    if (row >= kRowEnd) {
      row = kFirstCell;
      column += kColumnStep;
    }
  }
}

}  // namespace

bool ChooseStoredDrawing() {
  const std::string ending = DrawingFiles.CurrentFileName;
  raster::Raster& gfx = Gfx();
  gfx.ClearDevice();
  SelectProgramTextStyle();
  gfx.SetColour(Toolkit.ToolkitTextColour);
  ForEachListed(ending, [&](const std::string& name, int column, int row) {
    gfx.OutTextXY(column * Display.TextCellWidth, row * Display.TextCellHeight, name);
  });
  DrawingFiles.ListedEnding = ending;
  std::vector<std::string> names;
  ForEachListed(ending, [&](const std::string& name, int, int) { names.push_back(name); });
  Pc().ShowWords(names, true);
  const std::string reply = PromptText(kAnswerLength, 10, 10, "Select a name to load ");
  Pc().ShowWords({}, true);
  DrawingFiles.ListedEnding.clear();
  if (Toolkit.QuitRequested) {
    Toolkit.QuitRequested = false;
    return false;
  }
  DrawingFiles.CurrentFileName = reply.find('.') != std::string::npos ? reply : reply + ending;
  return true;
}

std::string ListedAnswer(const std::string& name) {
  if (name.size() > kAnswerLength) return "";
  return name.size() < kAnswerLength ? name + "\r" : name;
}

std::string ListedAnswerAt(int x, int y) {
  std::string keys;
  if (DrawingFiles.ListedEnding.empty()) return keys;
  const int width = Display.TextCellWidth, height = Display.TextCellHeight;
  // A name's place reaches to the next column, and half a line above and below it.
  ForEachListed(DrawingFiles.ListedEnding, [&](const std::string& name, int column, int row) {
    const int left = column * width, top = row * height - height / 2;
    const bool here = x >= left && x < left + kColumnStep * width && y >= top && y < top + kRowStep * height;
    if (here) keys = ListedAnswer(name);
  });
  return keys;
}
