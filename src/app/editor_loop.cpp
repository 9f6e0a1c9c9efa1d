/*
 * Runs the editor: EditorLoop starts demo mode, then calls Pass until a quit is requested. Each
 * pass reads the pointer and at most one key, or a MIDI keyboard note turned into its note key,
 * and handles help and load requests from outside. It then takes an undo or redo step, or runs a
 * note key or the command that CommandTable maps the key to. Those other keys then go through
 * Tail, which clamps the cursor and paints or erases under it in Draw or Erase mode. Each becomes
 * one history step from a snapshot taken before it. Questions go through Ask, where Esc cancels
 * the command instead of quitting.
 */
#include "app/editor_loop.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/configuration.h"
#include "app/demo_mode.h"
#include "app/options_menu.h"
#include "app/print_command.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "app/tempo_keys.h"
#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/grid_history.h"
#include "grid/song_grid.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "music/speaker_chord.h"
#include "platform/machine.h"
#include "toolkit/display.h"
#include "toolkit/help_viewer.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/prompt_box.h"
#include "toolkit/text_helpers.h"
#include "toolkit/toolkit_state.h"

namespace {

// After a click the editor pauses, longer than the platform holds the click, so
// that one click is one command.
constexpr int kClickPauseMs = 200;
// The length SpeakerChord is given for one note, in whatever unit SpeakerChord uses.
constexpr int kNoteDuration = 4;

void SoundNote(int note) { SpeakerChord(static_cast<int16_t>(note), 0, 0, 0, 0, kNoteDuration); }

// Pitch class 0 is a rest, note 0 in every octave; otherwise pitch class 4 in octave 2 gives 4 +
// 24 = 28.
int PaintedNote() { return Grid.CurrentPitchClass == 0 ? 0 : Grid.CurrentPitchClass + 12 * Grid.CurrentOctave; }

void PaintCursorCell(int8_t painted, int note) {
  GridCell& cell = Cell(Grid.CursorColumn, Grid.CursorRow);
  cell.painted = painted;
  cell.note = static_cast<NoteNumber>(note);
  DrawCell(Grid.CursorColumn, Grid.CursorRow);
}

void Redraw() {
  Gfx().ClearDevice();
  RedrawGridAndStatusLine();
}

// The cell under the pointer. A pointer beyond the last dot maps past the grid,
// so it is held to the grid at once, before any cell is read or drawn there.
void CursorToPointer() {
  // MouseColumn and MouseRow can give 0 or values past the grid; clamping keeps the cursor within
  // 1..ColumnCount and 1..RowCount.
  Grid.CursorColumn = static_cast<uint8_t>(std::clamp<int>(MouseColumn(Pointer.MouseX), 1, Grid.ColumnCount));
  Grid.CursorRow = static_cast<uint8_t>(std::clamp<int>(MouseRow(Pointer.MouseY), 1, Grid.RowCount));
}

// Asks one question. Esc gives the question up: the command that asked it is
// cancelled and the program goes on (the quit request is taken back).
bool Ask(int max_length, const std::string& question, std::string& answer) {
  answer = PromptText(max_length, 10, 10, question);
  // PromptText reports Esc by setting QuitRequested; clearing it here keeps EditorLoop from
  // ending.
  if (!Toolkit.QuitRequested) return true;
  Toolkit.QuitRequested = false;
  return false;
}

// Asks until the answer is a number within low..high; false when given up.
bool AskNumber(int max_length, const std::string& question, int low, int high, int& number) {
  std::string answer;
  do {
    if (!Ask(max_length, question, answer)) return false;
    // Only Esc or an answer within low..high leaves the loop; anything else is asked again.
    number = TextToNumber(answer);
  } while (number < low || number > high);
  return true;
}

// Asks for one digit value within low..high; false when given up.
bool AskDigit(const std::string& question, int low, int high, int& value) {
  std::string answer;
  do {
    if (!Ask(1, question, answer)) return false;
    value = DigitValue(answer);
  } while (value < low || value > high);
  return true;
}

// The sixteen (or thirteen) digits, each in its own colour, as a legend under the question.
void ColourLegend(int count, int y, const uint8_t* colours) {
  raster::Raster& gfx = Gfx();
  SelectProgramTextStyle();
  for (int i = 0; i < count; ++i) {
    gfx.SetColour(colours ? colours[i] : i);
    // Digits stand 30 pixels apart from the box's left edge; with no colour table, digit i is
    // drawn in colour i.
    gfx.OutTextXY(Display.BoxLeft + 30 * i, y, DigitText(i));
  }
}

void NoteKey() {
  if (Display.MouseInUse) {
    ReadPointer();
    CursorToPointer();
  }
  // The key character, '0' to '9' or 'a' to 'c', gives 0 to 12; 0 paints a rest.
  const int value = DigitValue(std::string(1, static_cast<char>(Toolkit.LastKeyChar)));
  PaintCursorCell(1, value == 0 ? 0 : value + 12 * Grid.CurrentOctave);
  // In Erase mode the mode falls back to Move, so that Tail does not erase the note just painted.
  // In Draw mode the key becomes the pitch class, so that Tail paints the same note again.
  if (Grid.EditMode == Erase) {
    Grid.EditMode = Move;
    ComposeStatusLine();
  }
  if (Grid.EditMode == Draw) {
    Grid.CurrentPitchClass = static_cast<uint8_t>(value);
    ComposeStatusLine();
  }
  SoundNote(Cell(Grid.CursorColumn, Grid.CursorRow).note);
}

// A note played on a MIDI keyboard is its pitch class's note key in its
// octave, as the octave command sets it.
void PlayedNote(const KeyboardNote& note) {
  Grid.CurrentOctave = static_cast<uint8_t>(note.octave);
  // Pitch classes 0 to 9 become '0' to '9', and 10 to 12 become 'a' to 'c', the characters NoteKey
  // reads. Setting both the character and the code makes Pass treat the note as that key.
  const auto key = static_cast<uint8_t>(note.pitch_class <= 9 ? '0' + note.pitch_class : 'a' + note.pitch_class - 10);
  Toolkit.LastKeyChar = key;
  Toolkit.LastKeyCode = key;
}

void Paint() {
  if (Grid.CurrentPitchClass == 0) {
    PaintCursorCell(0, 0);
  } else {
    PaintCursorCell(1, PaintedNote());
    SoundNote(PaintedNote());
  }
}

void PickColour() {
  SelectProgramTextStyle();
  SaveBoxArea();
  int value = 0;
  bool picked = false;
  while (!picked) {
    // Thirteen entries from index 0: the rest, then the twelve pitch classes of the lowest octave.
    ColourLegend(13, Display.BoxTop + 2 * Display.TextCellHeight, Grid.NoteColourTable.data());
    std::string answer;
    if (!Ask(1, "Pick a color  [" + DigitText(Grid.CurrentPitchClass) + "]", answer)) break;
    value = DigitValue(answer);
    // Anything outside 0 to 12, a non-digit included, asks again.
    picked = value >= 0 && value <= 12;
  }
  if (picked) Grid.CurrentPitchClass = static_cast<uint8_t>(value);
  FreeBoxArea();
  ComposeStatusLine();
}

void Transpose() {
  int by = 0;
  if (!AskNumber(3, "Transpose by how many dotes ", -24, 24, by)) return;
  for (int column = 1; column < kGridColumns; ++column) {
    for (int row = 1; row < kGridRows; ++row) {
      GridCell& cell = Cell(column, row);
      // Only painted cells with a note change; rests (0) and unpainted cells keep their value.
      if (cell.painted && cell.note != 0) cell.note = static_cast<NoteNumber>(static_cast<uint8_t>(cell.note + by));
    }
  }
  RedrawGridAndStatusLine();
}

void ChooseOctave() {
  int octave = 0;
  if (AskNumber(1, "Enter the octave number (0-4) ", 0, 4, octave)) Grid.CurrentOctave = static_cast<uint8_t>(octave);
}

void ResizeGrid() {
  std::string answer;
  if (!Ask(1, "Set pixel size (Y/N) ? ", answer)) return;
  if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) {
    int size = 0;
    // Here the dot size is set first and the grid fitted to it; the other branch sets rows and
    // columns and fits the dot size to them.
    if (!AskNumber(2, "How big do you want each dote (1-20) ? [" + NumberToText(Grid.DotSize) + "] ", 1, 20, size))
      return;
    Grid.DotSize = static_cast<uint8_t>(size);
    FitGridToDotSize();
  } else {
    int rows = 0, columns = 0;
    if (!AskNumber(2, "How many rows do you want (1-" + NumberToText(80) + ") ? [" + NumberToText(Grid.RowCount) + "] ",
                   1, 80, rows) ||
        !AskNumber(
            3, "How many columns do you want (1-" + NumberToText(120) + ") ? [" + NumberToText(Grid.ColumnCount) + "] ",
            1, 120, columns))
      return;
    Grid.RowCount = static_cast<int8_t>(rows);
    Grid.ColumnCount = static_cast<int8_t>(columns);
    FitDotSizeToGrid();
  }
  Redraw();
}

// The colour a cell shows: a rest shows the background, an empty cell none (-1).
int ShownColour(const GridCell& cell) { return cell.note < 0 ? -1 : cell.note == 0 ? 0 : NoteColour(cell.note); }

void ReplaceColour() {
  ColourLegend(Display.MaxColour + 1, Display.BoxTop + 20, nullptr);
  int from = -1, to = -1;
  if (!AskDigit("Change from what color ", 0, Display.MaxColour, from)) return;
  ColourLegend(Display.MaxColour + 1, Display.BoxTop + 2 * Display.TextCellHeight, nullptr);
  if (!AskDigit("Change to what color ", 0, Display.MaxColour, to)) return;

  int pitch_class = 0;
  while (to != 0 && pitch_class <= 12 && Grid.NoteColourTable[pitch_class] != to) ++pitch_class;
  if (pitch_class > 12) {
    std::string ignored;
    Ask(1, "No note has color " + DigitText(to) + ", nothing was changed. Press a key ", ignored);
    return;
  }
  for (int column = 1; column <= Grid.ColumnCount; ++column) {
    for (int row = 1; row <= Grid.RowCount; ++row) {
      GridCell& cell = Cell(column, row);
      if (ShownColour(cell) != from) continue;
      // A cell keeps its octave: note 28 lies in octave (28 - 1) / 12 = 2. A rest takes the
      // current octave.
      const int octave = cell.note > 0 ? (cell.note - 1) / 12 : Grid.CurrentOctave;
      cell.note = static_cast<NoteNumber>(pitch_class == 0 ? 0 : pitch_class + 12 * octave);
      DrawCell(column, row);
    }
  }
}

void EraseScreen() {
  std::string answer;
  // Esc, or any answer but Y or y, keeps the drawing.
  if (!Ask(1, "Do you want to erase the screen (y/n) ? ", answer) || (answer != "Y" && answer != "y")) return;
  // Squares are not cleared one by one during the wipe, since Redraw clears the whole device right
  // after; the flag is set back afterwards.
  GridDisplay.ClearSquaresOnWipe = false;
  EraseDrawing();
  Redraw();
  GridDisplay.ClearSquaresOnWipe = true;
}

void SetMode(uint8_t mode) {
  Grid.EditMode = mode;
  ComposeStatusLine();
}

void SetShape(uint8_t shape) {
  // Choosing the shape already in use skips the full redraw.
  if (Grid.DotShape == shape) return;
  Grid.DotShape = shape;
  Redraw();
}

void MoveCursor(int columns, int rows) {
  // Not clamped here; Tail does that after the command. Moving left from column 1 wraps the byte
  // to 255, which Tail's clamp then turns into ColumnCount.
  Grid.CursorColumn = static_cast<uint8_t>(Grid.CursorColumn + columns);
  Grid.CursorRow = static_cast<uint8_t>(Grid.CursorRow + rows);
}

void ToggleFlashRecording() {
  Flash.FlashRecording = !Flash.FlashRecording;
  ComposeStatusLine();
}

void AddPlayerNow() {
  AddPlayer();
  // Marks the next step as a first step, as demo mode does when a player joins.
  Players.FirstStep = true;
}

void StartOrStopPlayers() {
  if (Players.PlayersRunning) StopPlayers();
  else StartPlayers();
}

void SaveCommand(DrawingKind kind, const std::string& question) {
  std::string name;
  if (!Ask(8, question, name)) return;
  SaveDrawing(kind, name);
  ComposeStatusLine();
}

void LoadCommand(DrawingKind kind, const std::string& question) {
  std::string name;
  if (!Ask(8, question, name)) return;
  LoadDrawing(kind, name, true);
  Redraw();
}

using Command = void (*)();

}  // namespace

LoadKey LoadKeyOf(DrawingKind kind) {
  // The command table takes its two load keys from here, so the key codes and their names come
  // from one pair.
  return kind == Picture ? LoadKey{kF4Code, "F4"} : LoadKey{kShiftF4Code, "Shift-F4"};
}

namespace {

const std::map<uint16_t, Command>& CommandTable() {
  // Built once, on first use. A key with no entry does nothing here but still goes through Tail
  // and RecordGridStep in Pass.
  static const std::map<uint16_t, Command> table = {
      // clang-format off
      {kRightCode, [] { MoveCursor(+1, 0); }},  {kLeftCode, [] { MoveCursor(-1, 0); }},
      {kUpCode, [] { MoveCursor(0, -1); }},     {kDownCode, [] { MoveCursor(0, +1); }},
      {kPgUpCode, [] { MoveCursor(+1, -1); }},  {kPgDnCode, [] { MoveCursor(+1, +1); }},
      {kHomeCode, [] { MoveCursor(-1, -1); }},  {kEndCode, [] { MoveCursor(-1, +1); }},
      {kEnterCode, Paint},
      {'+', RaiseTempo},  {'-', LowerTempo},  {kCtrlLeftCode, RaiseTrans},  {kCtrlRightCode, LowerTrans},
      {'=', Transpose},   {'o', ChooseOctave},
      {'d', [] { SetMode(Draw); }},    {'e', [] { SetMode(Erase); }},    {'m', [] { SetMode(Move); }},
      {'C', [] { SetShape(Circle); }}, {'S', [] { SetShape(Square); }}, {'T', [] { SetShape(Triangle); }},
      {kF2Code, PickColour},
      {kF3Code, [] { SaveCommand(Picture, "Enter a name for the picture "); }},
      {kShiftF3Code, [] { SaveCommand(Template, "Enter a name for the template"); }},
      {LoadKeyOf(Picture).code, [] { LoadCommand(Picture, "Load which picture (enter for a list of all) "); }},
      {LoadKeyOf(Template).code, [] { LoadCommand(Template, "Load which template (enter for a list of all) "); }},
      {kF5Code, AddPlayerNow}, {kF6Code, StartOrStopPlayers},
      {kF7Code, ResizeGrid},  {kShiftF7Code, OptionsMenu},
      {'p', [] { PrintDrawing(kPlainPrint); }}, {'P', [] { PrintDrawing(kGreyPrint); }},
      {kF8Code, ReplaceColour},
      {kF9Code, ToggleFlashRecording}, {kShiftF9Code, RemoveFlashCell}, {kCtrlF9Code, ToggleFlashPlayback},
      {kF10Code, EraseScreen},
      // clang-format on
  };
  return table;
}

// Lower-case 'a' to 'c' only, checked before the table; upper-case 'C' stays a shape command.
bool IsNoteKey(uint16_t code) { return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'c'); }

bool IsCursorKey(uint16_t code) {
  static const uint16_t kCursorKeys[] = {kRightCode, kLeftCode, kUpCode,   kDownCode,
                                         kPgUpCode,  kPgDnCode, kHomeCode, kEndCode};
  return std::find(std::begin(kCursorKeys), std::end(kCursorKeys), code) != std::end(kCursorKeys);
}

// A cursor key held in Draw or Erase mode paints a line; the line is undone as one step.
int HeldPaintKey(uint16_t code) {
  const bool painting = Grid.EditMode == Draw || Grid.EditMode == Erase;
  // Key and mode form one id, key code plus 256 times the mode; 0 means no held paint line.
  return painting && IsCursorKey(code) ? code + 256 * Grid.EditMode : 0;
}

// Ctrl-Z and Ctrl-Y change the drawing and nothing else. They skip the tail:
// in Draw or Erase mode it would paint the cursor cell again, a new change that
// would end the redo steps at once.
void TakeHistoryStep(GridStepDone (*take)()) {
  const GridStepDone done = take();
  // When nothing was undone or redone, nothing is redrawn.
  if (!done.done) return;
  if (done.layout_changed) {
    Redraw();
    return;
  }
  // The cursor cell is drawn plain first to remove the cursor mark, then the changed cells, then
  // the cursor on top.
  DrawCell(Grid.CursorColumn, Grid.CursorRow);
  for (const uint16_t index : done.cells) {
    const int column = CellColumn(index), row = CellRow(index);
    // A recorded cell may lie beyond the present grid; such cells are not drawn.
    if (column >= 1 && column <= Grid.ColumnCount && row >= 1 && row <= Grid.RowCount) DrawCell(column, row);
  }
  DrawCursor();
}

void Tail() {
  // Every command's cursor move ends here, so MoveCursor and the pointer cannot leave the cursor
  // off the grid.
  const int column = std::clamp<int>(Grid.CursorColumn, 1, Grid.ColumnCount);
  const int row = std::clamp<int>(Grid.CursorRow, 1, Grid.RowCount);
  Grid.CursorColumn = static_cast<uint8_t>(column);
  Grid.CursorRow = static_cast<uint8_t>(row);
  if (Grid.EditMode == Draw) {
    PaintCursorCell(1, PaintedNote());
    SoundNote(PaintedNote());
  } else if (Grid.EditMode == Erase) {
    Cell(column, row) = GridCell{};
    DrawCell(column, row);
  }
  if (Display.MouseInUse) MouseSetPosition(CellCentreX(column), CellCentreY(row));
  DrawCursor();
  // While recording, the cursor cell is appended on every key pass, moves included.
  if (Flash.FlashRecording) AppendFlashCell();
}

// A load asked for from outside is one step of the drawing's history, as the
// load command is; it skips the tail, which would paint over what it loaded.
void LoadRequested() {
  const std::string name = DrawingFiles.RequestedLoad;
  DrawingFiles.RequestedLoad.clear();
  const GridSnapshot before = TakeGridSnapshot();
  // A ".tem" ending in any case picks a template, anything else a picture; a name of just ".tem"
  // is too short and counts as a picture.
  const bool is_template = name.size() > 4 && UpperCaseText(name.substr(name.size() - 4)) == ".TEM";
  LoadDrawing(is_template ? Template : Picture, name);
  Redraw();
  // Recorded with no held key, so the load stays a step of its own.
  RecordGridStep(before, 0);
}

void Pass() {
  // Cleared each pass, so a pass with no input only advances flash playback and the players.
  Toolkit.LastKeyCode = kNoKeyCode;
  if (Display.MouseInUse) {
    Pointer.LeftButton = false;
    ReadPointer();
    if (Pointer.LeftButton) {
      CursorToPointer();
      Toolkit.LastKeyChar = kEnterCode;
      Toolkit.LastKeyCode = kEnterCode;
      // The pause outlasts the platform's hold on the click, so one click is not read as several
      // Enters.
      Pc().DelayMs(kClickPauseMs);
    }
  }
  // A MIDI keyboard note is taken only when no key is waiting and no click came in this pass.
  if (Pc().KeyWaiting()) {
    ReadKeyCode();
  } else if (Toolkit.LastKeyCode == kNoKeyCode) {
    if (const std::optional<KeyboardNote> note = Pc().TakeKeyboardNote()) PlayedNote(*note);
  }
  // Live MIDI choices the machine changed are written to the configuration file at once.
  if (Pc().LiveMidiChanged()) SaveConfiguration();
  if (Toolkit.HelpRequested) {
    ShowHelp(Program.ProgramId);
    RedrawGridAndStatusLine();
  }
  if (!DrawingFiles.RequestedLoad.empty()) LoadRequested();
  const uint16_t code = Toolkit.LastKeyCode;
  if (code == kCtrlZCode || code == kCtrlYCode) {
    TakeHistoryStep(code == kCtrlZCode ? UndoGridStep : RedoGridStep);
  } else if (code != kNoKeyCode) {
    // The snapshot comes before any change, so the command and Tail's painting undo as one step.
    const GridSnapshot before = TakeGridSnapshot();
    // Drawing the cell plain removes the cursor mark before the command can move the cursor.
    DrawCell(Grid.CursorColumn, Grid.CursorRow);
    if (IsNoteKey(code)) {
      NoteKey();
    } else {
      const auto command = CommandTable().find(code);
      if (command != CommandTable().end()) command->second();
    }
    Tail();
    RecordGridStep(before, HeldPaintKey(code));
  }
  // Flash playback and the players advance on every pass, with or without a key.
  if (Flash.FlashPlaying) FlashStep();
  if (Players.PlayersRunning) PlayerStep();
}

}  // namespace

void EraseDrawing() {
  // The flash path goes with the drawing: both are cleared together.
  WipeGrid();
  ClearFlashPath();
}

void EditorLoop(int /*item*/) {
  ComposeStatusLine();
  // The cursor starts at the top left on each entry. Demo mode runs before the first pass, and the
  // key that ended it is left waiting for that pass.
  Grid.CursorColumn = 1;
  Grid.CursorRow = 1;
  RunDemo();
  while (!Toolkit.QuitRequested) Pass();
}
