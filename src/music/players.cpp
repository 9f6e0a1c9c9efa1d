/*
 * Moves up to five players over the drawing, one neighbouring cell per step, and sounds the notes
 * under them as one chord. Slots are numbered 1 to PlayerCount, and slot 0 is unused. PlayerStep
 * erases each player's square, sounds the chord for the current positions, redraws the squares,
 * and only then walks each player. WalkPlayer keeps two earlier positions so that a player does
 * not step straight back. FirstStep keeps players off rests on their first move.
 */
#include "music/players.h"

#include <vector>

#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/flash_path.h"
#include "music/speaker_chord.h"
#include "platform/machine.h"
#include "toolkit/program_records.h"
#include "toolkit/random.h"

PROGRAM_RECORD(PlayerState, Players);

const std::array<std::array<int, 2>, 8> NeighbourOffsets = {
    {{-1, +1}, {-1, 0}, {-1, -1}, {0, -1}, {+1, -1}, {+1, 0}, {+1, +1}, {0, +1}}};

namespace {

constexpr int kStartCellTries = 500;

// Only a note of -1 fails, so a rest (0) counts as a start cell.
bool HoldsNote(int column, int row) { return Cell(column, row).note != -1; }

bool InsideDrawing(int column, int row) {
  return column >= 1 && column <= Grid.ColumnCount && row >= 1 && row <= Grid.RowCount;
}

}  // namespace

// Negative notes, such as an empty cell's -1, become 0, the silent voice.
int16_t ChordNote(int note) { return static_cast<int16_t>(note > 0 ? note : 0); }

void AddPlayer() {
  if (Players.PlayerCount < kMaxPlayers) {
    // The pre-increment fills slot 1 first; if no start cell is found, the increment is undone
    // below.
    PlayerSlot& slot = Players.Player[++Players.PlayerCount];
    Flash.FlashPlaying = false;
    int column = Grid.CursorColumn, row = Grid.CursorRow;
    bool found = HoldsNote(column, row);
    // The cursor's cell is tried first, then up to kStartCellTries random cells.
    for (int tries = 0; !found && tries < kStartCellTries; ++tries) {
      column = Random(Grid.ColumnCount) + 1;
      row = Random(Grid.RowCount) + 1;
      found = HoldsNote(column, row);
    }
    if (found) {
      slot.Column = slot.PreviousColumn = slot.BeforePreviousColumn = static_cast<uint8_t>(column);
      slot.Row = slot.PreviousRow = slot.BeforePreviousRow = static_cast<uint8_t>(row);
    } else {
      --Players.PlayerCount;
    }
  }
  // If no player could be placed, nothing is left to run.
  if (Players.PlayerCount == 0) Players.PlayersRunning = false;
}

void StartPlayers() {
  if (Players.PlayerCount == 0) AddPlayer();
  Players.PlayersRunning = true;
  Players.FirstStep = true;
  // All five slots are reset, including unused ones, so that no player's first move lands on the
  // cursor cell.
  for (int k = 1; k <= kMaxPlayers; ++k) {
    Players.Player[k].PreviousColumn = Grid.CursorColumn;
    Players.Player[k].PreviousRow = Grid.CursorRow;
  }
}

void StopPlayers() {
  Pc().SpeakerOff();
  Players.PlayersRunning = false;
  Players.PlayerCount = 0;
  for (int k = 1; k <= kMaxPlayers; ++k) Players.Player[k].Column = Players.Player[k].Row = 0;
}

void PlayerStep() {
  for (int k = 1; k <= Players.PlayerCount; ++k) ClearCellSquare(Players.Player[k].Column, Players.Player[k].Row);
  std::array<int16_t, kMaxPlayers + 1> voice{};
  // voice[0] stays 0 and is never passed on.
  for (int k = 1; k <= kMaxPlayers; ++k)
    voice[k] = ChordNote(Cell(Players.Player[k].Column, Players.Player[k].Row).note);
  // Returns only after the chord has sounded, so each step lasts at least kPlayerChordDuration
  // units.
  SpeakerChord(voice[1], voice[2], voice[3], voice[4], voice[5], kPlayerChordDuration);
  for (int k = 1; k <= Players.PlayerCount; ++k) {
    DrawCell(Players.Player[k].Column, Players.Player[k].Row);
    WalkPlayer(k);
  }
  Players.FirstStep = false;
}

void WalkPlayer(int k) {
  PlayerSlot& slot = Players.Player[k];
  const uint8_t old_column = slot.Column, old_row = slot.Row;
  std::vector<std::array<int, 2>> candidates;
  for (const auto& offset : NeighbourOffsets) {
    const int column = slot.Column + offset[0], row = slot.Row + offset[1];
    if (!InsideDrawing(column, row)) continue;
    const NoteNumber note = Cell(column, row).note;
    // Empty cells are never entered. On the first step, rests are skipped as well.
    if ((Players.FirstStep && note == 0) || note < 0) continue;
    if ((column == slot.PreviousColumn && row == slot.PreviousRow) ||
        (column == slot.BeforePreviousColumn && row == slot.BeforePreviousRow))
      continue;
    candidates.push_back({column, row});
  }
  // In a dead end, such as the end of a one-cell-wide line, the player steps back to its previous
  // cell. On the first step it stays where it is instead.
  if (!candidates.empty()) {
    const auto& chosen = candidates[Random(static_cast<int>(candidates.size()))];
    slot.Column = static_cast<uint8_t>(chosen[0]);
    slot.Row = static_cast<uint8_t>(chosen[1]);
  } else if (!Players.FirstStep) {
    slot.Column = slot.PreviousColumn;
    slot.Row = slot.PreviousRow;
  }
  // The history shifts after the move: the older position is dropped, and the cell just left
  // becomes the previous one.
  slot.BeforePreviousColumn = slot.PreviousColumn;
  slot.BeforePreviousRow = slot.PreviousRow;
  slot.PreviousColumn = old_column;
  slot.PreviousRow = old_row;
}
