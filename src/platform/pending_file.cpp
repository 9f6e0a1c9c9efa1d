/*
 * Writes a file through a hidden, uniquely named temporary beside it and renames that temporary
 * over the target on Commit. The constructor creates the temporary, and Write appends to it.
 * Commit sets the permissions, closes the file and renames it, leaving fd_ at -1 so the destructor
 * removes nothing. An object that was never committed deletes its temporary when it is destroyed.
 */
#include "platform/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

std::runtime_error Failure(const std::string& path, int error) {
  return std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

PendingFile::PendingFile(const std::string& path) : path_(path) {
  const std::filesystem::path place(path);
  const std::filesystem::path folder = place.has_parent_path() ? place.parent_path() : ".";
  // For "shots/a.png" the template is "shots/.a.png.XXXXXX"; mkstemp replaces the Xs in place,
  // which is why it gets the owned string's data().
  temporary_ = (folder / ("." + place.filename().string() + ".XXXXXX")).string();
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) throw Failure(path_, errno);
}

PendingFile::~PendingFile() {
  if (fd_ < 0) return;
  close(fd_);
  unlink(temporary_.c_str());
}

void PendingFile::Commit() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  int error = 0;
  if (fchmod(fd_, 0666 & ~mask) != 0) error = errno;
  if (close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error == 0) return;
  unlink(temporary_.c_str());
  throw Failure(path_, error);
}

void PendingFile::Write(const std::string& bytes) {
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure(path_, errno);
    written += static_cast<size_t>(n);
  }
}

void PendingFile::WriteWhole(const std::string& path, const std::string& bytes) {
  PendingFile file(path);
  file.Write(bytes);
  file.Commit();
}
