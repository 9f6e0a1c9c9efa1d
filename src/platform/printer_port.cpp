/*
 * Appends printed bytes to the file at path_ through stdio. The file is opened on the first Send
 * after Use and closed on any failure, so the next Send opens it again.
 */
#include "platform/printer_port.h"

#include <cerrno>
#include <cstring>

PrinterPort::~PrinterPort() { Close(); }

void PrinterPort::Use(const std::string& path) {
  Close();
  path_ = path;
  error_.clear();
}

void PrinterPort::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool PrinterPort::Send(const std::vector<uint8_t>& bytes) {
  // errno is cleared first so that a failure which sets no errno gets the fixed message.
  errno = 0;
  if (file_ == nullptr) file_ = std::fopen(path_.c_str(), "ab");
  const bool sent = file_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
                    std::fflush(file_) == 0;
  if (sent) return true;
  error_ = errno != 0 ? std::strerror(errno) : "the printer took no more";
  Close();
  return false;
}

PrinterPort& Printer() {
  static PrinterPort printer;
  return printer;
}
