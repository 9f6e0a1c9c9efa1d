/*
 * String helpers for '/'-separated paths, and thin stat and readdir wrappers that answer whether a
 * path exists, is a folder or a plain file, and what a folder holds.
 */
#include "platform/file_paths.h"

#include <dirent.h>
#include <sys/stat.h>

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string FolderOf(const std::string& path) {
  size_t end = path.rfind('/');
  if (end == std::string::npos) return ".";
  while (end > 0 && path[end - 1] == '/') --end;
  // Slashes just before the last one are skipped, so "a//b" gives "a" and "/b" gives "/".
  return end == 0 ? "/" : path.substr(0, end);
}

namespace {

bool StatMode(const std::string& path, mode_t& mode) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  mode = info.st_mode;
  return true;
}

}  // namespace

bool Exists(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode);
}

bool IsFolder(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode) && S_ISDIR(mode);
}

bool IsPlainFile(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode) && S_ISREG(mode);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}
