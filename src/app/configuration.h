// The program's configuration file: the two toolkit switches, then the fill
// pattern of each octave and the colour of each pitch class, one a line.
#pragma once

// Start values of the program's state, then the tables from the file. A file
// that holds only the two switch lines is completed with the default tables.
void LoadConfiguration();
// Writes all nineteen lines from the values in memory.
void SaveConfiguration();
