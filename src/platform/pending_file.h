// A file that is written under a temporary name beside its place and put
// there whole, so that a write that fails part way leaves no cut-off file and
// never touches the old one. For screenshots and recordings: a reader finds
// the old file or the new one, but nothing waits for the disk (no fsync).
#pragma once

#include <string>

class PendingFile {
 public:
  // Creates the temporary file (new, never through a link); throws
  // std::runtime_error naming path and the reason when it cannot.
  explicit PendingFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Descriptor() const { return fd_; }
  // Throws std::runtime_error naming path and the reason when it cannot.
  void Write(const std::string& bytes);
  // Closes the file and renames it over path, with the permissions a new file
  // there would get. Throws std::runtime_error naming path when that fails;
  // the temporary file is then gone.
  void Commit();
  // All of bytes as the file at path, put there whole.
  static void WriteWhole(const std::string& path, const std::string& bytes);

 private:
  std::string path_, temporary_;
  int fd_ = -1;
};
