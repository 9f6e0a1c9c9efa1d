#pragma once

// Where the user works: one command per pass until the quit request.
void EditorLoop(int item);
