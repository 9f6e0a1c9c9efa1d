#include "files/file_chooser.h"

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

}  // namespace

bool ChooseStoredDrawing() {
  const std::string ending = DrawingFiles.CurrentFileName;
  raster::Raster& gfx = Gfx();
  gfx.ClearDevice();
  SelectProgramTextStyle();
  gfx.SetColour(Toolkit.ToolkitTextColour);
  int column = kFirstCell, row = kFirstCell;
  for (const std::string& name : StoredDrawings(ending)) {
    gfx.OutTextXY(column * Display.TextCellWidth, row * Display.TextCellHeight,
                  name.substr(0, name.size() - ending.size()));
    row += kRowStep;
    if (row >= kRowEnd) {
      row = kFirstCell;
      column += kColumnStep;
    }
  }
  const std::string reply = PromptText(8, 10, 10, "Select a name to load ");
  if (Toolkit.QuitRequested) {
    Toolkit.QuitRequested = false;
    return false;
  }
  DrawingFiles.CurrentFileName = reply.find('.') != std::string::npos ? reply : reply + ending;
  return true;
}
