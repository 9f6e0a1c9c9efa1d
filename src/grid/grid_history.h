// Undo and redo of the editor's changes to the drawing: its cells, its size
// and its shape. Players, timing and the flash path are not the drawing's and
// are left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "grid/song_grid.h"

// What sizes and shapes the drawing on screen: a change here needs a full redraw.
struct GridLayout {
  int8_t ColumnCount, RowCount;
  uint8_t DotSize, ColumnGap, RowGap, LabelShift;
  int16_t MarkScale;
  uint8_t DotShape;
};
bool operator==(const GridLayout& a, const GridLayout& b);
inline bool operator!=(const GridLayout& a, const GridLayout& b) { return !(a == b); }

struct GridSnapshot {
  decltype(GridState::SongGrid) cells;
  GridLayout layout;
};
GridSnapshot TakeGridSnapshot();

// One step: the cells it changed, as they were, and the layout before it.
struct GridStep {
  struct OldCell {
    uint16_t index;  // column * kGridRows + row
    GridCell cell;
  };
  std::vector<OldCell> cells;
  GridLayout layout;
};

// At most kGridHistorySteps steps are kept; a step costs 6 bytes per changed
// cell, so even a history of nothing but whole-grid changes stays under 60 MB.
constexpr size_t kGridHistorySteps = 1000;

struct GridHistoryState {
  std::vector<GridStep> Undo, Redo;
  // The paint steps of one held key make one step: the run's key, and whether
  // the newest undo step belongs to that run.
  int HeldKey = 0;
  bool HeldStepOpen = false;
};
extern GridHistoryState History;

// Records what one command changed since before. held_key is not 0 for a paint
// step of a key that may be held; steps of the same held key in a row join the
// newest step. A command that changed nothing records nothing. Clears the redo steps.
void RecordGridStep(const GridSnapshot& before, int held_key);

// What an undo or redo changed, for redrawing.
struct GridStepDone {
  bool done = false;  // false: there was no step to take
  bool layout_changed = false;
  std::vector<uint16_t> cells;  // indices of the cells it changed
};
GridStepDone UndoGridStep();
GridStepDone RedoGridStep();

inline int CellColumn(uint16_t index) { return index / kGridRows; }
inline int CellRow(uint16_t index) { return index % kGridRows; }
