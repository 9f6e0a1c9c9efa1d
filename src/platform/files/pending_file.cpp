#include "platform/files/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_paths.h"

namespace {

#ifdef __EMSCRIPTEN__
// emscripten's file system starts with a mask of 0777, under which every file
// the program writes would be unreadable; a shell's usual mask is set before
// main, for the page and the build for node alike (every written file comes
// through here).
[[maybe_unused]] const mode_t kUsualMask = umask(022);
#endif

// The permissions the file had, or those a new file gets under the umask.
mode_t PermissionsFor(const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A renamed file only reaches the disk's folder entry once the folder is synced.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a folder: the rename stands all the same
  close(fd);
}

// mkstemp replaces these with letters and digits.
const char* const kTemporaryEnding = ".XXXXXX";

}  // namespace

bool IsPendingTemporaryName(const std::string& name) {
  // A dot, the name (one character at least), then the ending.
  const auto ends_in = [&](size_t length) { return name.size() > length + 1 && name[0] == '.'; };
  const std::string older = ".saving";
  if (ends_in(older.size()) && name.compare(name.size() - older.size(), older.size(), older) == 0) return true;
  const size_t length = std::strlen(kTemporaryEnding);
  if (!ends_in(length)) return false;
  const std::string random = name.substr(name.size() - length + 1);
  const auto letter_or_digit = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  return name[name.size() - length] == '.' && std::all_of(random.begin(), random.end(), letter_or_digit);
}

FileNotWritten::FileNotWritten(const std::string& path, int error)
    : std::runtime_error("cannot write " + path + ": " + std::strerror(error)), reason(std::strerror(error)) {}

PendingFile::PendingFile(const std::string& path, bool durable) : path_(path), durable_(durable) {
  temporary_ = JoinPath(FolderOf(path), "." + FileNameOf(path) + kTemporaryEnding);
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) throw FileNotWritten(path_, errno);
}

PendingFile::~PendingFile() {
  if (fd_ < 0) return;
  close(fd_);
  unlink(temporary_.c_str());
}

void PendingFile::Commit() {
  int error = 0;
  if (fchmod(fd_, PermissionsFor(path_)) != 0 || (durable_ && fsync(fd_) != 0)) error = errno;
  if (close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary_.c_str());
    throw FileNotWritten(path_, error);
  }
  if (durable_) SyncFolder(FolderOf(path_));
}

void PendingFile::Write(const std::string& bytes) {
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileNotWritten(path_, errno);
    written += static_cast<size_t>(n);
  }
}

void PendingFile::WriteWhole(const std::string& path, const std::string& bytes) {
  PendingFile file(path);
  file.Write(bytes);
  file.Commit();
}
