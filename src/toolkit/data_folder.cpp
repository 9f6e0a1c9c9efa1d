#include "toolkit/data_folder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ProgramDataFolders() {
  std::vector<std::string> folders;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back((program.parent_path() / PLINKART_DATA_FROM_BIN).lexically_normal().string());
  folders.push_back(PLINKART_INSTALLED_DATA);
  folders.push_back(PLINKART_SOURCE_DATA);
  return folders;
}

std::string ShippedDataFolder(const std::string& name) {
  for (const std::string& data : ProgramDataFolders()) {
    const fs::path folder = fs::path(data) / name;
    std::error_code error;
    if (fs::is_directory(folder, error)) return folder.string();
  }
  return "";
}
