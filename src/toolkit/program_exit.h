#pragma once

// Thrown to end the program at once with an exit code, after what had to be
// said was written to the text screen.
struct ProgramExit {
  int code;
};
