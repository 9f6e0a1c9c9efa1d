#pragma once

#include <ostream>

// The page of text left on the terminal when the program ends; false when it
// could not be written.
bool ShowClosingScreen(std::ostream& out);
