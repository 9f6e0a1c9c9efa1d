// Files the window writes on request into the current folder.
#pragma once

#include <string>

// "plinkart-NNN.<extension>" with the lowest number not yet taken; "" when all are.
std::string FreeNumberedFile(const std::string& extension);
