#include "app/editor_loop.h"

#include "app/status_line.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "platform/machine.h"
#include "toolkit/keyboard.h"
#include "toolkit/toolkit_state.h"

void EditorLoop(int /*item*/) {
  ComposeStatusLine();
  Grid.CursorColumn = 1;
  Grid.CursorRow = 1;
  DrawCursor();
  while (!Toolkit.QuitRequested) {
    Toolkit.LastKeyCode = 0;
    if (Pc().KeyWaiting()) ReadKeyCode();
  }
}
