// Pictures and templates kept in the drawing folder: the text file format, and
// saving and loading them.
#pragma once

#include <cstddef>
#include <string>

enum DrawingKind { Picture, Template };

// The largest drawing the program writes (120 x 80 notes and the longest flash
// path) is under 800 KB; anything larger is not one of its drawings.
constexpr size_t kLargestDrawingBytes = size_t{1024} * 1024;

struct DrawingFileState {
  // The file name (no folder) of the drawing last saved or loaded; "?.???"
  // after a failed load. At most 30 characters.
  std::string CurrentFileName = "plinka";
  // While the chooser asks: the ending of the names it lists; else empty.
  std::string ListedEnding;
  // A stored file (its name in the drawing folder) that the editor loads at
  // its next pass, as the load command would: the page's Open asks for it.
  std::string RequestedLoad;
};

extern DrawingFileState DrawingFiles;

extern const char* const kFailedLoadName;  // "?.???"

// ".pic" or ".tem".
std::string DrawingExtension(DrawingKind kind);
// The name given, cut to 30 characters, with the kind's extension unless it holds a ".".
std::string DrawingFileName(DrawingKind kind, const std::string& name);

// The file's text for the drawing as it stands: grid, timing, shape and flash path.
std::string DrawingText();
// Applies a file's text to the drawing as a picture or a template. Takes lines
// of any length, CR LF or LF; stores nothing outside the grid.
void ApplyDrawingText(DrawingKind kind, const std::string& text);

// Saves the drawing under name, asking before it replaces a file. A file that
// cannot be written is reported in the prompt strip and any old one is kept.
void SaveDrawing(DrawingKind kind, const std::string& name);
// Loads the drawing named; an empty name lists the stored drawings of the kind
// first and asks which one. Draws nothing else; the caller redraws the grid.
// asked: the user gave the name, and is told when no drawing has it (a name
// the program itself opens, the title picture's, fails quietly).
void LoadDrawing(DrawingKind kind, const std::string& name, bool asked = false);

// Reads a whole drawing file: only a plain file of a drawing's size. Gives the
// reason it cannot be read, empty when it was.
std::string ReadWholeFile(const std::string& path, std::string& text);
// Replaces the file whole or not at all (ReplaceFile); gives the reason of a
// failure, empty on success.
std::string WriteWholeFile(const std::string& path, const std::string& text);
