/*
 * Lets the user recolour each pitch class and change each octave's fill pattern on seventeen items
 * drawn in the grid's bottom row. OptionsMenu resizes the grid to text-cell dots and blanks that
 * row, then moves an arrow with Left and Right while Enter calls ChangeItem to edit the tables and
 * redraw the item; on exit it saves and restores.
 */
#include "app/options_menu.h"

#include <array>

#include "app/configuration.h"
#include "app/status_line.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "platform/machine.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/text_helpers.h"
#include "toolkit/toolkit_state.h"

namespace {

constexpr int kColourItems = 12;  // items 1..12: pitch classes; 13..17: octaves 0..4
constexpr int kOctaves = 5;
constexpr int kItems = kColourItems + kOctaves;
constexpr int kOctaveFillColour = 14;
constexpr int kPointerColour = 15;
constexpr int kHighestColour = 15;
constexpr int kHighestPattern = 11;

// The bottom row of the grid while the menu is open carries the items.
int MenuRow() { return Grid.RowCount; }

void FillItem(int item, int pattern, int colour) {
  Gfx().SetFillStyle(pattern, colour);
  // Spreads from the cell's centre up to the outline colour, so the outline must already be drawn.
  Gfx().FloodFill(CellCentreX(item), CellCentreY(MenuRow()), Grid.OutlineColour);
}

void Label(int item, const std::string& text) {
  // Shifts half a text cell left, rounded: an 8-pixel cell moves it 4 pixels.
  const int x = CellCentreX(item) - RoundHalfAway(Display.TextCellWidth / 2.0);
  Gfx().OutTextXY(x, CellCentreY(MenuRow()) + Grid.DotSize + Display.TextCellHeight, text);
}

void DrawColourItem(int pitch_class) {
  const int colour = Grid.NoteColourTable[pitch_class];
  FillItem(pitch_class, raster::kSolidFill, colour);
  Gfx().SetColour(colour);
  Label(pitch_class, NoteNames[pitch_class]);
}

// The octave's number is written in the colour then in force.
void DrawOctaveItem(int octave) {
  // Octave 0 is item 13, octave 4 item 17.
  FillItem(kColourItems + 1 + octave, Grid.OctaveFillTable[octave], kOctaveFillColour);
  Label(kColourItems + 1 + octave, NumberToText(octave));
}

void DrawPointer(int item, int colour) {
  raster::Raster& gfx = Gfx();
  const int x = CellCentreX(item);
  const int y = CellCentreY(MenuRow()) + Grid.DotSize + 2 * Display.TextCellHeight;
  gfx.SetColour(colour);
  // A 10-pixel stem with a head pointing up; drawing in colour 0 erases it.
  gfx.Line(x, y, x, y + 10);
  gfx.Line(x, y, x - 3, y + 3);
  gfx.Line(x, y, x + 3, y + 3);
}

void ChangeItem(int item) {
  // Gives the flood fill an empty outlined cell.
  ClearCellSquare(item, MenuRow());
  DrawCell(item, MenuRow());
  if (item <= kColourItems) {
    const uint8_t colour = Grid.NoteColourTable[item];
    // Colours cycle 1..15, 15 wrapping to 1.
    const uint8_t next = colour >= kHighestColour ? 1 : colour + 1;
    // Twelve entries per octave: item 1 sets entries 1, 13, 25, 37 and 49.
    for (int octave = 0; octave < kOctaves; ++octave) Grid.NoteColourTable[item + 12 * octave] = next;
    DrawColourItem(item);
  } else {
    uint8_t& pattern = Grid.OctaveFillTable[item - kColourItems - 1];
    pattern = pattern >= kHighestPattern ? 0 : pattern + 1;
    // The octave's label takes the colour then in force.
    Gfx().SetColour(kPointerColour);
    DrawOctaveItem(item - kColourItems - 1);
  }
}

}  // namespace

void OptionsMenu() {
  raster::Raster& gfx = Gfx();
  // The menu is laid out in the program's text style, whatever a template
  // label last selected.
  SelectProgramTextStyle();
  Display.TextCellHeight = gfx.TextHeight("A");
  Display.TextCellWidth = gfx.TextWidth("A");
  const uint8_t dot_size = Grid.DotSize;
  Grid.DotSize = static_cast<uint8_t>(Display.TextCellWidth);
  FitGridToDotSize();
  gfx.ClearDevice();

  // Indexed 1..17; the row's notes wait here, set to -1 while the menu uses the row.
  std::array<NoteNumber, kItems + 1> kept_notes{};
  for (int item = 1; item <= kItems; ++item) {
    kept_notes[item] = Cell(item, MenuRow()).note;
    Cell(item, MenuRow()).note = -1;
  }
  RedrawGridAndStatusLine();
  for (int pitch_class = 1; pitch_class <= kColourItems; ++pitch_class) DrawColourItem(pitch_class);
  for (int octave = 0; octave < kOctaves; ++octave) DrawOctaveItem(octave);
  gfx.OutTextXY(10, CellCentreY(MenuRow() + 2) + Display.TextCellHeight,
                "Use arrow keys to move around, <enter> to change option and <esc> to exit");

  int item = 1;
  for (;;) {
    DrawPointer(item, kPointerColour);
    while (!Toolkit.QuitRequested && !Pc().KeyWaiting()) {}
    if (Toolkit.QuitRequested) break;
    ReadKeyCode();
    // Any key, arrows included, marks the settings for saving.
    Toolkit.SettingsChanged = true;
    DrawPointer(item, 0);
    if (Toolkit.LastKeyCode == kRightCode && item < kItems) ++item;
    if (Toolkit.LastKeyCode == kLeftCode && item > 1) --item;
    if (Toolkit.LastKeyCode == kEnterCode) ChangeItem(item);
  }

  ForgetClicks();
  // Otherwise the Esc that closed the menu would also end the editor loop in RunProgram.
  Toolkit.QuitRequested = false;
  if (Toolkit.SettingsChanged) {
    SaveConfiguration();
    Toolkit.SettingsChanged = false;
  }
  // Put back before the dot size, while MenuRow is still the row they came from.
  for (int column = 1; column <= kItems; ++column) Cell(column, MenuRow()).note = kept_notes[column];
  Grid.DotSize = dot_size;
  FitGridToDotSize();
  gfx.ClearDevice();
  RedrawGridAndStatusLine();
}
