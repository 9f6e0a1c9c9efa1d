// The editor's print command: the drawing, without the outlines of its empty
// cells, on the printer.
#pragma once

#include "toolkit/picture_printing.h"

// A printer that cannot take the page is named in the prompt strip; the
// drawing and the program go on as before.
void PrintDrawing(PrintMode mode);
