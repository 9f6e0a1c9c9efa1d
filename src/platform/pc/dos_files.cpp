#include "platform/pc/dos_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_paths.h"
#include "platform/files/pending_file.h"

namespace {

std::string TooLarge(size_t max_bytes) { return "larger than " + std::to_string(max_bytes / 1024) + " KB"; }

// Why a file that stat describes cannot be read as a plain file; empty if it can.
std::string NotPlain(const struct stat& info, size_t max_bytes) {
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "not a plain file";
  if (static_cast<unsigned long long>(info.st_size) > max_bytes) return TooLarge(max_bytes);
  return "";
}

}  // namespace

std::optional<std::string> FindWithoutCase(const std::string& base, const std::string& relative) {
  std::string found = base;
  for (const std::string& part : PathParts(relative)) {
    if (Exists(JoinPath(found, part))) {
      found = JoinPath(found, part);
      continue;
    }
    std::optional<std::string> match;
    for (const std::string& name : FolderEntries(found)) {
      if (strcasecmp(name.c_str(), part.c_str()) == 0) {
        match = JoinPath(found, name);
        break;
      }
    }
    if (!match) return std::nullopt;
    found = *match;
  }
  return found;
}

std::string ReadPlainFile(const std::string& path, size_t max_bytes, std::string& text) {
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

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  // Replacing needs only the folder's leave; a file the user made read-only
  // says the user wants it kept.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }
  try {
    PendingFile file(path, /*durable=*/true);
    file.Write(bytes);
    file.Commit();
    return true;
  } catch (const FileNotWritten& failure) {
    error = failure.reason;
    return false;
  }
}

std::vector<std::string> PlainLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    start = end + 1;
  }
  return lines;
}
