#include "platform/files/numbered_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

std::string NumberedFileName(int number, const std::string& extension) {
  char name[32];
  std::snprintf(name, sizeof name, "plinkart-%03d.", number);
  return name + extension;
}

std::string FreeNumberedFile(const std::string& extension) {
  for (int number = 1; number <= 999; ++number) {
    std::string path = NumberedFileName(number, extension);
    // Only a name surely free: one that cannot be looked at may be taken.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return path;
  }
  return "";
}
