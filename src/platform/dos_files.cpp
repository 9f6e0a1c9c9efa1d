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

std::string TooLarge(size_t max_bytes) { return "larger than " + std::to_string(max_bytes / 1024) + " KB"; }

// Why a file that stat describes cannot be read as a plain file; empty if it can.
std::string NotPlain(const struct stat& info, size_t max_bytes) {
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "not a plain file";
  if (static_cast<unsigned long long>(info.st_size) > max_bytes) return TooLarge(max_bytes);
  return "";
}

// A file only reaches the disk's folder entry once the folder itself is synced.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a folder: the rename stands all the same
  close(fd);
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

std::string ReadPlainFile(const fs::path& path, size_t max_bytes, std::string& text) {
  // Looked at before it is opened: opening a device may already do something.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  std::string reason = NotPlain(info, max_bytes);
  if (!reason.empty()) return reason;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // It may have been swapped for something else since, or grow while it is read.
  if (fstat(fd, &info) != 0) reason = std::strerror(errno);
  if (reason.empty()) reason = NotPlain(info, max_bytes);
  std::string bytes;
  char buffer[65536];
  while (reason.empty()) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) reason = std::strerror(errno);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > max_bytes) reason = TooLarge(max_bytes);
  }
  close(fd);
  if (reason.empty()) text = std::move(bytes);
  return reason;
}

bool ReplaceFile(const fs::path& path, const std::string& bytes, std::string& error) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Replacing needs only the folder's leave; a file the user made read-only
  // says the user wants it kept.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }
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
  SyncFolder(folder);
  return true;
}
