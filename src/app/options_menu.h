// The options menu: the colour of each pitch class and the fill pattern of each
// octave, chosen on a row of small dots under the drawing and kept in the
// configuration file.
#pragma once

// Runs until Esc; the drawing comes back refitted to its dot size.
void OptionsMenu();
