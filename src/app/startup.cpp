/*
 * Runs the program once on a platform: state reset, start-up steps in a fixed order, the editor
 * loop item by item, then shut-down. CloseRequested leads into the normal shut-down and its
 * closing page, while ProgramExit skips the page and returns its own code.
 */
#include "app/startup.h"

#include "app/closing_screen.h"
#include "app/configuration.h"
#include "app/demo_mode.h"
#include "app/editor_loop.h"
#include "app/status_line.h"
#include "app/title_show.h"
#include "files/drawing_files.h"
#include "files/drawing_folder.h"
#include "grid/grid_display.h"
#include "grid/grid_history.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "platform/machine.h"
#include "platform/text_sink.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse.h"
#include "toolkit/program_exit.h"
#include "toolkit/program_records.h"
#include "toolkit/prompt_box.h"
#include "toolkit/random.h"
#include "toolkit/speak_cue.h"
#include "toolkit/text_helpers.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(ProgramState, Program);

namespace {

// Gives the exit code: a closing page that could not be written is no normal end.
int ShutDown(Platform& platform) {
  // Graphics closed and the speaker silenced before the closing page goes to the console.
  platform.LeavingGraphics();
  Gfx().CloseGraph();
  platform.SpeakerOff();
  if (ShowClosingScreen(platform.Console(), Demo.Options.in_page)) return 0;
  Complain("the closing page could not be written to standard output");
  return 1;
}

}  // namespace

void ResetProgramState() { ResetProgramRecords(); }

int RunProgram(Platform& platform, const std::string& picture, const ShowOptions& show) {
  // Every run starts from the start values, so it sees nothing left by an earlier one.
  ResetProgramState();
  Demo.Options = show;
  UsePlatform(&platform);
  platform.AttachScreen(&Gfx());
  if (MousePresent()) MouseReset();
  try {
    try {
      // Starting tempo and Trans, shown on the status line as 150 and 34.
      Timing.Tempo = 1.5;
      Timing.Trans = 3.4;
      Calibrate(Timing.Tempo, Timing.Trans);
      // Also the name the title picture is loaded under.
      Program.ProgramId = "PLINKA";
      Program.ProductName = "Plinkart";
      Randomize(platform.RandomSeed());
      InitToolkit(Program.ProgramId);
      LoadConfiguration();
      LoadToolkitSettings();
      SetHelpCue(SpeakCue);
      PrepareDrawingFolder();
      StartGraphics();
      FillCategoryTable();
      Program.CurrentItem = 1;
      Program.Running = true;
      StartClock();
      GridDisplay.ClearSquaresOnWipe = true;
      OpenFirstPicture(picture);
      ComposeStatusLine();
      while (Program.Running && !Toolkit.QuitRequested) {
        EditorLoop(Program.CurrentItem);
        Program.CurrentItem = NextItem(Program.CurrentItem);
      }
    } catch (const CloseRequested&) {
      // The window was closed, or the key script ran out: shut down as after Esc.
    }
    return ShutDown(platform);
  } catch (const ProgramExit& exit) {
    // A ProgramExit thrown from ShutDown lands here too.
    Gfx().CloseGraph();
    platform.SpeakerOff();
    return exit.code;
  }
}
