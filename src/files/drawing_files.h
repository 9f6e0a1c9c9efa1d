// Pictures and templates kept in the drawing folder.
#pragma once

#include <string>

struct DrawingFileState {
  std::string CurrentFileName = "plinka";  // at most 30 characters
};

extern DrawingFileState DrawingFiles;
