#pragma once

#include <ostream>

// The page of text left on the terminal when the program ends.
void ShowClosingScreen(std::ostream& out);
