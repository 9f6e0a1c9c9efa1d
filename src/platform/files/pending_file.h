// A file that is written under a temporary name beside its place and put
// there whole, so that a write that fails part way leaves no cut-off file and
// never touches the old one: a reader finds the old file or the new one.
#pragma once

#include <stdexcept>
#include <string>

// A file that could not be written: what() names it and the reason, reason
// is the reason alone.
struct FileNotWritten : std::runtime_error {
  FileNotWritten(const std::string& path, int error);
  std::string reason;
};

// Whether a file name (no folder) is a PendingFile's temporary name
// (".NAME.XXXXXX"), or the ".NAME.saving" that earlier versions wrote: left
// behind only by a write that never finished.
bool IsPendingTemporaryName(const std::string& name);

class PendingFile {
 public:
  // Creates the temporary file (new, never through a link); throws
  // FileNotWritten when it cannot. A durable file is on disk, and so is its
  // folder's entry, when Commit returns: the user's drawings and settings
  // are; screenshots and recordings need not wait for the disk.
  explicit PendingFile(const std::string& path, bool durable = false);
  // Removes the temporary file unless it was committed.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int Descriptor() const { return fd_; }
  // Throws FileNotWritten when it cannot.
  void Write(const std::string& bytes);
  // Closes the file and renames it over path, with the permissions of the
  // file it replaces (or those a new file gets). Throws FileNotWritten when
  // that fails; the temporary file is then gone and any old file is as it was.
  void Commit();
  // All of bytes as the file at path, put there whole.
  static void WriteWhole(const std::string& path, const std::string& bytes);

 private:
  std::string path_, temporary_;
  bool durable_;
  int fd_ = -1;
};
