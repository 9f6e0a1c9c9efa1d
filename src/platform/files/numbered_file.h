// Files written on request (screenshots, captures, printed pages), named
// "plinkart-NNN.<extension>" in the window's current folder and in the page's downloads.
#pragma once

#include <string>

// "plinkart-NNN.<extension>" for number (1..999).
std::string NumberedFileName(int number, const std::string& extension);

// NumberedFileName with the lowest number not yet taken in the current folder; "" when all are.
std::string FreeNumberedFile(const std::string& extension);
