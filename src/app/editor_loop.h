#pragma once

// Where the user works: one command per pass until the quit request.
void EditorLoop(int item);

// Empties the grid and its flash path: a wiped drawing keeps no path.
void EraseDrawing();
