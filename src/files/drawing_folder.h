// The folder ./drawing that holds every picture and template: finding names in
// it the way the PC did (without regard to case), listing it, and making it at
// the first start.
#pragma once

#include <string>
#include <vector>

extern const char* const kDrawingFolder;  // "drawing", below the current folder

// A name that stays inside the drawing folder: not empty, no "/" or "\", not "."
// or "..", no control characters.
bool IsPlainFileName(const std::string& name);

// A name for a drawing brought in from elsewhere (a link, a file from the
// user's computer) that can be typed at the program's prompt: the letters,
// digits, "-" and "_" of name's part before ending (".pic" or ".tem", any
// case), at most 8 of them, and ending; fallback when none is left.
std::string TypeableFileName(const std::string& name, const std::string& ending, const std::string& fallback);

// TypeableFileName made unique in the drawing folder without regard to case:
// "birthday.pic", then "birthd-2.pic", ...; empty when every number is taken.
std::string FreeTypeableFileName(const std::string& name, const std::string& ending, const std::string& fallback);

// The name of the entry of the drawing folder that is name without regard to
// case (the exact spelling first); empty when there is none.
std::string FindStoredName(const std::string& name);

// The plain names in the drawing folder that end in ending (".pic"), any case,
// and have something before it, sorted by name without regard to case. Folders
// with such a name are listed too.
std::vector<std::string> StoredDrawings(const std::string& ending);

// The folder of example drawings shipped with the program (see ShippedDataFolder);
// empty when there is none.
std::string ShippedDrawingsFolder();

// Makes sure the drawing folder exists. The first time, it makes the folder,
// moves the loose pictures and templates of the current folder into it, and
// copies in the shipped examples. Ends the program when the folder cannot be made.
void PrepareDrawingFolder();
