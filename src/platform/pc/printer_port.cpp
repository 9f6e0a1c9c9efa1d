#include "platform/pc/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* const kNotReady = "the printer is not ready";
// How long a printer may take no bytes at all before it counts as not ready.
constexpr int kPrinterPatienceMs = 10000;

PrintedPageHandler printed_page = nullptr;

}  // namespace

void OnPrintedPage(PrintedPageHandler handler) { printed_page = handler; }

PrinterPort::~PrinterPort() { Close(); }

void PrinterPort::Use(const std::string& path) {
  Close();
  path_ = path;
  error_.clear();
}

void PrinterPort::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Opened and written without blocking: a printer that is off, or a FIFO
// nobody reads, must not hang the program.
bool PrinterPort::Send(const std::vector<uint8_t>& bytes) {
  if (printed_page != nullptr) {
    printed_page(bytes);
    return true;
  }
  if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error_ = errno == ENXIO ? kNotReady : std::strerror(errno);
    return false;
  }
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      error_ = std::strerror(errno);
      Close();
      return false;
    }
    // Full for now: wait for room, but not for ever.
    pollfd ready{fd_, POLLOUT, 0};
    if (poll(&ready, 1, kPrinterPatienceMs) > 0 && (ready.revents & POLLOUT)) continue;
    error_ = kNotReady;
    Close();
    return false;
  }
  return true;
}

PrinterPort& Printer() {
  static PrinterPort printer;
  return printer;
}
