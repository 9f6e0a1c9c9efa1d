/*
 * Builds the status text from the edit mode, note colour, flash state, timing and file name, and
 * paints it over a bar in the bottom text row, leaving the caller's text style and colours as they
 * were.
 */
#include "app/status_line.h"

#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "platform/machine.h"
#include "toolkit/colour_names.h"
#include "toolkit/display.h"
#include "toolkit/program_records.h"
#include "toolkit/text_helpers.h"

PROGRAM_RECORD(StatusLineState, StatusLine);

const char* const kMakersNotice = "  (c) 2026 the Plinkart project team";

namespace {

// The bar's width in text cells and the longest status text kept.
constexpr size_t kStatusLength = 80;
constexpr char kFullBlock = static_cast<char>(219);

std::string Cut(const std::string& text) { return text.substr(0, kStatusLength); }

}  // namespace

void ComposeStatusLine() {
  std::string text =
      Cut(std::string(ModeNames[Grid.EditMode]) + " " + ColourName(Grid.NoteColourTable[Grid.CurrentPitchClass]));
  text = Cut(text + (Flash.FlashRecording ? " FLASH " : " "));
  // Tempo is shown times 100 and Trans times 10, rounded: 1.5 gives 150, 3.4 gives 34.
  text += "Tempo: " + NumberToText(RoundHalfAway(Timing.Tempo * 100)) + " Trans " +
          NumberToText(RoundHalfAway(Timing.Trans * 10)) + " " + DrawingFiles.CurrentFileName;
  // Cut once more, so a long file name pushes the notice off the end first.
  StatusLine.StatusText = Cut(text + kMakersNotice);
  ShowStatusLine();
  // A reader hears the whole state, however long the name, and not the
  // makers' notice at every change.
  Pc().Announce(text, false);
}

void ShowStatusLine() {
  raster::Raster& gfx = Gfx();
  const raster::TextStyle style = gfx.GetTextStyle();
  const int colour = gfx.GetColour();
  const int background = gfx.GetBkColour();

  gfx.SetColour(StatusLine.StatusBarColour);
  gfx.SetTextStyle(raster::kDefaultFont, raster::kHorizontal, 1);
  // Measured in the default font at size 1, the style just set.
  StatusLine.StatusY = Display.ScreenBottom - gfx.TextHeight("A");
  const int cell_width = gfx.TextWidth("A");
  // One block character per text cell paints the bar.
  for (size_t i = 0; i < kStatusLength; ++i)
    gfx.OutTextXY(static_cast<int>(i) * cell_width, StatusLine.StatusY, std::string(1, kFullBlock));
  gfx.SetColour(StatusLine.StatusTextColour);
  gfx.OutTextXY(StatusLine.StatusX, StatusLine.StatusY, StatusLine.StatusText + "     ");

  gfx.RestoreTextStyle(style);
  gfx.SetColour(colour);
  gfx.SetBkColour(background);
}

void RedrawGridAndStatusLine() {
  RedrawGrid();
  ComposeStatusLine();
}
