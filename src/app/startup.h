// The program's entry: start-up in its fixed order, the editor, shut-down.
#pragma once

#include <string>

#include "app/demo_mode.h"
#include "platform/platform.h"

struct ProgramState {
  std::string ProgramId = "PLINKA";      // at most 40 characters
  std::string ProductName = "Plinkart";  // at most 30 characters
  bool Running = false;
  int16_t CurrentItem = 1;
};

extern ProgramState Program;

// Runs the program on the given machine; gives the process's exit code.
// picture: the base name of a picture in the drawing folder, or empty.
int RunProgram(Platform& platform, const std::string& picture, const ShowOptions& show = {});

// Puts every subsystem's state back to its start values.
void ResetProgramState();
