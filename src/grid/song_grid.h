// The drawing: a grid of cells, each empty or holding one note, and the
// editing state that sizes the grid and steers the editor.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using NoteNumber = int8_t;

struct GridCell {
  int8_t template_note = -1;  // the note a template asks for; -1: no label
  NoteNumber note = -1;       // negative: empty; 0: rest; 1..60: a note
  int8_t painted = 0;         // 1 once a note was placed by the user or a picture
};

constexpr int kGridColumns = 121;  // columns 0..120
constexpr int kGridRows = 81;      // rows 0..80

enum EditModes : uint8_t { Move = 0, Draw = 1, Erase = 2 };
enum DotShapes : uint8_t { Circle = 0, Square = 1, Triangle = 2 };

struct GridState {
  // Indexed [column][row]: the cells of a column are consecutive.
  std::array<std::array<GridCell, kGridRows>, kGridColumns> SongGrid{};

  // Entry n: colour of note n. All octaves of a pitch class share its colour.
  std::array<uint8_t, 61> NoteColourTable = DefaultNoteColours();
  // Entry o: fill pattern of octave o.
  std::array<uint8_t, 5> OctaveFillTable = kDefaultOctaveFills;

  int8_t ColumnCount = 40;
  int8_t RowCount = 30;
  uint8_t DotSize = 6;
  uint8_t ColumnGap = 3;
  uint8_t RowGap = 2;
  uint8_t LabelShift = 2;
  int16_t MarkScale = 4;

  uint8_t CurrentPitchClass = 4;
  uint8_t CurrentOctave = 2;
  uint8_t EditMode = Move;
  uint8_t DotShape = Circle;
  uint8_t OutlineColour = 15;
  uint8_t CursorColumn = 1;
  uint8_t CursorRow = 1;
  uint8_t MarkedColumn = 1;  // MarkedCell: where the cursor mark was last drawn
  uint8_t MarkedRow = 1;

  static std::array<uint8_t, 61> DefaultNoteColours();
  static constexpr std::array<uint8_t, 5> kDefaultOctaveFills = {0, 2, 1, 4, 5};
};

extern GridState Grid;

extern const char* const NoteNames[13];  // entries 1..12
extern const char* const ModeNames[3];
extern const char* const ShapeNames[3];

GridCell& Cell(int column, int row);

// The colour and fill pattern a note is drawn with. A note above 60 keeps the
// colour of its own pitch class and takes the fill of the top octave.
uint8_t NoteColour(int note);
uint8_t NoteFill(int note);
