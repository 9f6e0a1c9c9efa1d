// The list of stored drawings that a load with no name shows.
#pragma once

// Lists the stored drawings whose names end in the four characters that
// CurrentFileName holds (".pic" or ".tem") and asks which one to load;
// CurrentFileName becomes the chosen file name. False when the question was
// given up with Esc.
bool ChooseStoredDrawing();
