/*
 * Prints the drawing with empty-cell outlines hidden, then shows why if the printer refused.
 */
#include "app/print_command.h"

#include <string>

#include "app/status_line.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "platform/files/file_paths.h"
#include "platform/machine.h"
#include "platform/pc/printer_port.h"
#include "toolkit/display.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

void PrintDrawing(PrintMode mode) {
  const uint8_t outline = Grid.OutlineColour;
  Grid.OutlineColour = 0;  // empty cells draw black and print nothing
  RedrawGridAndStatusLine();
  const int d = Grid.DotSize;
  // The rectangle spans from one dot size above-left of the first cell's centre to one dot size
  // below-right of the last, so the outer dots print whole.
  const bool printed = PrintPicture(mode, CellCentreX(1) - d, CellCentreY(1) - d, CellCentreX(Grid.ColumnCount) + d,
                                    CellCentreY(Grid.RowCount) + d);
  Grid.OutlineColour = outline;
  RedrawGridAndStatusLine();
  if (printed) return;
  auto message = [](const std::string& name) {
    return "Cannot print to " + name + ": " + Printer().Error() + ". Press a key ";
  };
  std::string text = message(Printer().Path());
  // A path too wide for the prompt box is shortened to its file name.
  if (Gfx().TextWidth(text) > Display.BoxRight - Display.BoxLeft) text = message(FileNameOf(Printer().Path()));
  PromptText(1, 10, 10, text);
  Toolkit.QuitRequested = false;  // Esc here only closes the message
}
