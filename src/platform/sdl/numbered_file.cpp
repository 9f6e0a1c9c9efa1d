/*
 * Picks the first unused name from plinkart-001 to plinkart-999 with the given extension.
 */
#include "platform/sdl/numbered_file.h"

#include <cstdio>
#include <filesystem>

std::string FreeNumberedFile(const std::string& extension) {
  for (int number = 1; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "plinkart-%03d.", number);
    const std::string path = name + extension;
    std::error_code error;
    // A name whose existence cannot be checked is skipped, not returned.
    if (!std::filesystem::exists(path, error) && !error) return path;
  }
  return "";
}
