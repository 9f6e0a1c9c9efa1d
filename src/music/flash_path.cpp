/*
 * Keeps a recorded list of grid cells and replays it as a light show, one cell per FlashStep: the
 * cell is blanked, held dark for a time set by Tempo, then redrawn. Cells are added at the grid
 * cursor and removed by matching the cursor's position. FlashCursor is an iterator into FlashPath,
 * so each function that erases or replaces nodes either moves it onto a live node or stops
 * playback. Starting playback pauses the players, and AddPlayer stops playback.
 */
#include "music/flash_path.h"

#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/players.h"
#include "platform/machine.h"
#include "toolkit/program_records.h"
#include "toolkit/text_helpers.h"

PROGRAM_RECORD(FlashState, Flash);

void AppendFlashCell() {
  // At kLongestFlashPath cells, further cells are dropped without notice.
  if (Flash.FlashPath.size() < kLongestFlashPath) Flash.FlashPath.push_back({Grid.CursorColumn, Grid.CursorRow});
}

void RemoveFlashCell() {
  FlashNodes& path = Flash.FlashPath;
  for (auto node = path.begin(); node != path.end(); ++node) {
    if (node->Column != Grid.CursorColumn || node->Row != Grid.CursorRow) continue;
    // Erasing the node under FlashCursor would leave it dangling, so the cursor moves to the
    // following node, wrapping to the first. Only the first match is removed, even if the cell
    // appears more than once.
    const bool shown_next = Flash.FlashPlaying && node == Flash.FlashCursor;
    auto following = path.erase(node);
    if (shown_next) Flash.FlashCursor = following == path.end() ? path.begin() : following;
    if (path.empty()) Flash.FlashPlaying = false;
    return;
  }
}

void ToggleFlashPlayback() {
  if (Flash.FlashPath.empty()) return;
  Flash.FlashPlaying = !Flash.FlashPlaying;
  if (Flash.FlashPlaying) {
    Flash.FlashCursor = Flash.FlashPath.begin();
    Players.PlayersRunning = false;  // the players pause where they stand
  }
}

void FlashStep() {
  if (!Flash.FlashPlaying || Flash.FlashPath.empty()) return;
  const FlashNode cell = *Flash.FlashCursor;
  ClearCellSquare(cell.Column, cell.Row);
  // With Tempo 1.5 the cell stays dark for 120 ms.
  Pc().DelayMs(RoundHalfAway(Timing.Tempo * 80));
  DrawCell(cell.Column, cell.Row);
  if (++Flash.FlashCursor == Flash.FlashPath.end()) Flash.FlashCursor = Flash.FlashPath.begin();
}

void ClearFlashPath() {
  Flash.FlashPath.clear();
  Flash.FlashPlaying = false;
}

void ReplaceFlashPath(FlashNodes path) {
  Flash.FlashPath = std::move(path);
  // Playback never outlives its path, nor shows a node of the one replaced.
  if (Flash.FlashPath.empty()) Flash.FlashPlaying = false;
  if (Flash.FlashPlaying) Flash.FlashCursor = Flash.FlashPath.begin();
}
