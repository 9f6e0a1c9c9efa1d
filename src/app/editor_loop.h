#pragma once

#include <cstdint>

#include "files/drawing_files.h"

// Where the user works: one command per pass until the quit request.
void EditorLoop(int item);

// Empties the grid and its flash path: a wiped drawing keeps no path.
void EraseDrawing();

// The key that loads a drawing of the kind: its code, and its name as the PC
// key table names it (the page says which key opens a stored drawing).
struct LoadKey {
  uint16_t code;
  const char* name;
};
LoadKey LoadKeyOf(DrawingKind kind);
