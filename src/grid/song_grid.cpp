/*
 * Holds the grid record and the note, mode and shape name tables, and maps a note number to the
 * colour and octave fill it is drawn with.
 */
#include "grid/song_grid.h"

#include "toolkit/program_records.h"

PROGRAM_RECORD(GridState, Grid);

const char* const NoteNames[13] = {"", "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab"};
const char* const ModeNames[3] = {"Move  ", "Draw  ", "Erase "};
const char* const ShapeNames[3] = {"CIRCLE", "SQUARE", "TRIANGLE"};

std::array<uint8_t, 61> GridState::DefaultNoteColours() {
  std::array<uint8_t, 61> colours{};
  for (int note = 1; note <= 60; ++note) {
    // For example, notes 7 and 19 both have pitch class 7, which becomes colour 9.
    const int pitch_class = (note - 1) % 12 + 1;
    // Colours 7, 8 and 15 stay free for the grid itself.
    colours[note] = static_cast<uint8_t>(pitch_class <= 6 ? pitch_class : pitch_class + 2);
  }
  return colours;
}

GridCell& Cell(int column, int row) { return Grid.SongGrid[column][row]; }

uint8_t NoteColour(int note) {
  // Note 0, a rest, reads entry 0, which stays 0. Note 61 uses the entry of pitch class 1.
  if (note <= 60) return Grid.NoteColourTable[note];
  return Grid.NoteColourTable[(note - 1) % 12 + 1];
}

uint8_t NoteFill(int note) {
  const int octave = (note - 1) / 12;  // truncates toward zero: a rest takes octave 0
  // Octaves above 4 take the fill of octave 4; for example, note 61 gives octave 5.
  return Grid.OctaveFillTable[octave > 4 ? 4 : octave];
}
