// The list of stored drawings that a load with no name shows.
#pragma once

#include <string>

// Lists the stored drawings whose names end in the four characters that
// CurrentFileName holds (".pic" or ".tem") and asks which one to load;
// CurrentFileName becomes the chosen file name. False when the question was
// given up with Esc.
bool ChooseStoredDrawing();

// The keys that answer the chooser with a name it lists: the name, then "\r"
// (Enter) unless the name fills the answer; empty for a name too long to
// type, which cannot be given as the answer.
std::string ListedAnswer(const std::string& name);

// While the chooser asks: the keys that answer it with the name listed at
// pixel (x, y) of the screen, "\r" (Enter) last unless the name fills the
// answer; empty elsewhere, at other times, and for a name too long to type.
std::string ListedAnswerAt(int x, int y);
