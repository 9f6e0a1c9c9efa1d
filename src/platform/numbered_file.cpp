/*
 * Names files plinkart-NNN.ext and finds the first number from 1 to 999 whose name is free.
 */
#include "platform/numbered_file.h"

#include <cstdio>
#include <filesystem>

std::string NumberedFileName(int number, const std::string& extension) {
  char name[32];
  std::snprintf(name, sizeof name, "plinkart-%03d.", number);
  return name + extension;
}

std::string FreeNumberedFile(const std::string& extension) {
  for (int number = 1; number <= 999; ++number) {
    const std::string path = NumberedFileName(number, extension);
    std::error_code error;
    // A name whose check fails counts as taken. If all 999 are taken, the result is "".
    if (!std::filesystem::exists(path, error) && !error) return path;
  }
  return "";
}
