/*
 * Builds the list of folders that may hold the shipped data, starting from the running program's
 * own path read from /proc/self/exe. It then picks the first of them that holds a named subfolder.
 */
#include "toolkit/data_folder.h"

#include <unistd.h>

#include "platform/files/file_paths.h"

namespace {

// folder/relative with its "." and ".." taken out by name: the program's own
// path, from the kernel, has no links to follow.
std::string NormalJoin(const std::string& folder, const std::string& relative) {
  std::vector<std::string> parts;
  // A ".." drops the part before it, and at the root there is none to drop, so "/a/../../b" gives
  // "/b".
  for (const std::string& part : PathParts(std::string(folder).append("/").append(relative))) {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  // When no parts are left, the path is the root.
  return joined.empty() ? "/" : joined;
}

}  // namespace

std::vector<std::string> ProgramDataFolders() {
  std::vector<std::string> folders;
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  // readlink adds no terminating zero and fills the whole buffer when the path is cut short, so a
  // length equal to the buffer size is skipped as too long.
  if (length > 0 && static_cast<size_t>(length) < sizeof program)
    folders.push_back(NormalJoin(FolderOf(std::string(program, static_cast<size_t>(length))), PLINKART_DATA_FROM_BIN));
  folders.push_back(PLINKART_INSTALLED_DATA);
  folders.push_back(PLINKART_SOURCE_DATA);
  return folders;
}

std::string ShippedDataFolder(const std::string& name) {
  for (const std::string& data : ProgramDataFolders()) {
    std::string folder = JoinPath(data, name);
    if (IsFolder(folder)) return folder;
  }
  return "";
}
