// Hands the built-in graphics drivers and fonts to the graphics library, so
// that nothing has to be found on disk when graphics start.
#pragma once

#include <string>

// Ends the program (exit code 1) when an item is refused.
void RegisterBuiltInGraphics();
[[noreturn]] void AbortGraphics(const std::string& name);
