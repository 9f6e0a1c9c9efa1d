/*
 * Keeps undo and redo stacks of grid steps, each holding the earlier contents of the cells one
 * command changed plus the layout before it. A caller takes a snapshot with TakeGridSnapshot
 * before a command and passes it to RecordGridStep afterwards, which compares the snapshot with
 * the grid cell by cell. Undo and redo both go through Apply: it writes a step back into the grid
 * and returns the opposite step, which is pushed onto the other stack. A run of paint steps under
 * one held key is folded into the newest undo step.
 */
#include "grid/grid_history.h"

#include <algorithm>
#include <tuple>

#include "toolkit/program_records.h"

PROGRAM_RECORD(GridHistoryState, History);

namespace {

GridLayout CurrentLayout() {
  return {Grid.ColumnCount, Grid.RowCount,   Grid.DotSize,   Grid.ColumnGap,
          Grid.RowGap,      Grid.LabelShift, Grid.MarkScale, Grid.DotShape};
}

void SetLayout(const GridLayout& layout) {
  Grid.ColumnCount = layout.ColumnCount;
  Grid.RowCount = layout.RowCount;
  Grid.DotSize = layout.DotSize;
  Grid.ColumnGap = layout.ColumnGap;
  Grid.RowGap = layout.RowGap;
  Grid.LabelShift = layout.LabelShift;
  Grid.MarkScale = layout.MarkScale;
  Grid.DotShape = layout.DotShape;
}

GridCell& CellAt(uint16_t index) { return Grid.SongGrid[CellColumn(index)][CellRow(index)]; }

bool SameCell(const GridCell& a, const GridCell& b) {
  return a.template_note == b.template_note && a.note == b.note && a.painted == b.painted;
}

// Puts the step back into the grid; gives the step that takes it back out.
GridStep Apply(const GridStep& step, GridStepDone& done) {
  // The layout is captured here, before SetLayout below, so the opposite step restores the layout
  // as it was before this step was applied.
  GridStep inverse{{}, CurrentLayout()};
  for (const GridStep::OldCell& old : step.cells) {
    // The current cell is saved before it is overwritten, so the opposite step can put it back.
    inverse.cells.push_back({old.index, CellAt(old.index)});
    CellAt(old.index) = old.cell;
    done.cells.push_back(old.index);
  }
  done.layout_changed = step.layout != inverse.layout;
  SetLayout(step.layout);
  done.done = true;
  return inverse;
}

GridStepDone Take(std::vector<GridStep>& from, std::vector<GridStep>& to) {
  // Any undo or redo ends a held-key run, so the next paint step starts a new step instead of
  // merging into the step that was just moved.
  History.HeldKey = 0;
  History.HeldStepOpen = false;
  GridStepDone done;
  // With an empty stack nothing moves and done.done stays false.
  if (from.empty()) return done;
  to.push_back(Apply(from.back(), done));
  from.pop_back();
  return done;
}

}  // namespace

bool operator==(const GridLayout& a, const GridLayout& b) {
  const auto fields = [](const GridLayout& l) {
    return std::tie(l.ColumnCount, l.RowCount, l.DotSize, l.ColumnGap, l.RowGap, l.LabelShift, l.MarkScale, l.DotShape);
  };
  return fields(a) == fields(b);
}

GridSnapshot TakeGridSnapshot() { return {Grid.SongGrid, CurrentLayout()}; }

void RecordGridStep(const GridSnapshot& before, int held_key) {
  GridStep step{{}, before.layout};
  for (uint16_t column = 0; column < kGridColumns; ++column)
    for (uint16_t row = 0; row < kGridRows; ++row)
      if (!SameCell(before.cells[column][row], Grid.SongGrid[column][row]))
        step.cells.push_back({static_cast<uint16_t>(column * kGridRows + row), before.cells[column][row]});
  const bool same_run = held_key != 0 && held_key == History.HeldKey;
  History.HeldKey = held_key;
  // When nothing changed, no step is recorded and the redo steps are kept; the run stays open only
  // if the same held key continues it.
  if (step.cells.empty() && step.layout == CurrentLayout()) {
    History.HeldStepOpen = History.HeldStepOpen && same_run;
    return;
  }
  History.Redo.clear();
  if (same_run && History.HeldStepOpen && !History.Undo.empty()) {
    // The run's step keeps each cell as it was before the run began.
    std::vector<GridStep::OldCell>& cells = History.Undo.back().cells;
    for (const GridStep::OldCell& old : step.cells) {
      const bool known = std::any_of(cells.begin(), cells.end(),
                                     [&](const GridStep::OldCell& kept) { return kept.index == old.index; });
      // Cells already in the step keep their first recorded value, which is their state before the
      // run began.
      if (!known) cells.push_back(old);
    }
    return;
  }
  // When the history is full, the oldest step is dropped.
  if (History.Undo.size() == kGridHistorySteps) History.Undo.erase(History.Undo.begin());
  History.Undo.push_back(std::move(step));
  History.HeldStepOpen = held_key != 0;
}

GridStepDone UndoGridStep() { return Take(History.Undo, History.Redo); }

GridStepDone RedoGridStep() { return Take(History.Redo, History.Undo); }
