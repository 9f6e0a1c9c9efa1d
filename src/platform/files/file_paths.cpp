/*
 * Joins and splits path strings by '/' alone, and asks about folders with stat and readdir. Each
 * query reports failure as a false or empty answer rather than an error.
 */
#include "platform/files/file_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string FolderOf(const std::string& path) {
  size_t end = path.rfind('/');
  if (end == std::string::npos) return ".";
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? "/" : path.substr(0, end);
}

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t start = 0, end; start < path.size(); start = end + 1) {
    // After the last '/', find gives npos, which min clamps to the end so the last part is still
    // taken. Leading or doubled slashes give end == start and are skipped, so "/a//b" gives {"a",
    // "b"}.
    end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
  }
  return parts;
}

namespace {

// 0 when there is nothing to stat: every file's mode has its type's bits.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

bool Exists(const std::string& path) { return ModeOf(path) != 0; }
// A failed stat gives mode 0, which neither S_ISDIR nor S_ISREG accepts, so both answer false.
bool IsFolder(const std::string& path) { return S_ISDIR(ModeOf(path)); }
bool IsPlainFile(const std::string& path) { return S_ISREG(ModeOf(path)); }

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
