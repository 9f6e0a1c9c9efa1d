// The opening of a run: the title show, or the picture named on the command line.
#pragma once

#include <string>

// Wipes in the title picture and plays with the palette; a key stops it and
// leaves an empty grid. Demo mode follows only when it ran to its end.
void ShowTitle();

// picture: the base name of a picture in the drawing folder, or empty. A name
// that is not a plain base name, or names no stored picture, gives the title show.
void OpenFirstPicture(const std::string& picture);
