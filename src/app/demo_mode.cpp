/*
 * Runs demo mode. RunDemo plays the drawing on screen with three players until three idle seconds
 * pass, or until interrupted when the picture plays on. DemoCycle then loads each stored picture
 * in turn and plays it for a fixed number of steps. Every loop checks ShowInterrupted, which
 * watches for a waiting key or, where clicks end the show, a click. That click is held until
 * released and remembered in Demo.Clicked until ShowEnded clears it.
 */
#include "app/demo_mode.h"

#include <string>

#include "app/editor_loop.h"
#include "app/status_line.h"
#include "files/drawing_files.h"
#include "files/drawing_folder.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/players.h"
#include "platform/machine.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/program_records.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(DemoState, Demo);

const char* const kDemoMessage = "Press F1 for HELP, F6 to stop the music, any key to stop DEMO MODE";

namespace {

constexpr int kOpeningPlayers = 3;
constexpr int kOpeningIdleSeconds = 3;
constexpr int kStepsPerPicture = 399;
// A picture with no note where its single player would start gets company at these steps.
constexpr int kJoinSteps[] = {99, 199};
constexpr int kStartColumn = 2;
constexpr int kStartRow = 1;

// The button is polled this often until a click that ends the show is let go.
constexpr int kReleasePollMs = 10;

void ShowPicture(const std::string& name) {
  StopPlayers();
  GridDisplay.ClearSquaresOnWipe = false;
  EraseDrawing();
  LoadDrawing(Picture, name);
  Gfx().ClearDevice();
  RedrawGridAndStatusLine();
  DrawCell(Grid.CursorColumn, Grid.CursorRow);
  SelectProgramTextStyle();
  Gfx().SetColour(Toolkit.ToolkitTextColour);
  Gfx().OutTextXY(Display.BoxLeft, Display.BoxTop, kDemoMessage);
}

void PlayPicture() {
  Players.PlayersRunning = true;
  Players.FirstStep = true;
  Grid.CursorColumn = kStartColumn;
  Grid.CursorRow = kStartRow;
  DrawCursor();
  AddPlayer();
  // When AddPlayer leaves the players stopped, the picture is skipped with no steps played.
  if (!Players.PlayersRunning) return;
  for (int step = 1; step <= kStepsPerPicture && !ShowInterrupted(); ++step) {
    PlayerStep();
    for (const int join : kJoinSteps) {
      // Extra players join at steps 99 and 199 only while the start cell is empty (note -1).
      if (step != join || Cell(kStartColumn, kStartRow).note != -1) continue;
      Players.FirstStep = true;
      AddPlayer();
    }
  }
}

}  // namespace

bool ShowInterrupted() {
  if (Pc().KeyWaiting()) return true;
  if (!Demo.Options.click_ends_show) return false;
  if (Demo.Clicked) return true;
  if (!Pc().Mouse().left) return false;
  // Held until let go, so that the editor does not take it for a paint click.
  while (Pc().Mouse().left) Pc().DelayMs(kReleasePollMs);
  Demo.Clicked = true;
  return true;
}

void ShowEnded() { Demo.Clicked = false; }

void DemoCycle() {
  for (const std::string& name : StoredDrawings(DrawingExtension(Picture))) {
    if (ShowInterrupted()) break;
    ShowPicture(name);
    PlayPicture();
  }
  StopPlayers();
  GridDisplay.ClearSquaresOnWipe = true;
  ClearArea(Display.BoxLeft, Display.BoxTop, Display.BoxRight, Display.BoxBottom);
}

void RunDemo() {
  // An early return here, from a key or click already waiting, leaves DemoPending set; it is
  // cleared only after a show has run.
  if (!Demo.DemoPending || ShowInterrupted()) {
    ShowEnded();
    return;
  }
  Players.PlayersRunning = true;
  for (int i = 0; i < kOpeningPlayers; ++i) AddPlayer();
  ClockTick();
  const bool plays_on = Demo.Options.picture_plays_on;
  while (!ShowInterrupted() && (plays_on || Toolkit.IdleSeconds < kOpeningIdleSeconds)) {
    ClockTick();
    if (Players.PlayersRunning) PlayerStep();
  }
  while (!ShowInterrupted()) DemoCycle();
  Demo.DemoPending = false;
  ShowEnded();
}
