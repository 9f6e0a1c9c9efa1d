#include "platform/dos_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// The permissions the file had, or those a new file gets under the umask.
mode_t PermissionsFor(const fs::path& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<fs::path> FindWithoutCase(const fs::path& base, const fs::path& relative) {
  fs::path found = base;
  for (const fs::path& part : relative) {
    std::error_code error;
    if (fs::exists(found / part, error)) {
      found /= part;
      continue;
    }
    std::optional<fs::path> match;
    for (fs::directory_iterator entry(found, error), end; !error && entry != end; entry.increment(error)) {
      if (strcasecmp(entry->path().filename().c_str(), part.c_str()) == 0) {
        match = entry->path();
        break;
      }
    }
    if (!match) return std::nullopt;
    found = *match;
  }
  return found;
}

bool ReplaceFile(const fs::path& path, const std::string& bytes, std::string& error) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool done = fchmod(fd, PermissionsFor(path)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  const int failure = errno;
  if (close(fd) != 0 || !done || rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(done ? errno : failure);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
