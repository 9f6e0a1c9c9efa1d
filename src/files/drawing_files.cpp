#include "files/drawing_files.h"

DrawingFileState DrawingFiles;
