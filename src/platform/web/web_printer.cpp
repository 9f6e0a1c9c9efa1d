// The page's build has no printer device or file: each page the program
// prints is handed over whole, and it always arrives.
#include "platform/web/web_printer.h"

namespace {

PrintedPageHandler printed_page = nullptr;

}  // namespace

void OnPrintedPage(PrintedPageHandler handler) { printed_page = handler; }

PrinterPort::~PrinterPort() = default;

void PrinterPort::Use(const std::string& path) {
  path_ = path;
  error_.clear();
}

// No device is ever opened.
void PrinterPort::Close() { fd_ = -1; }

bool PrinterPort::Send(const std::vector<uint8_t>& bytes) {
  if (printed_page != nullptr) printed_page(bytes);
  return true;
}

PrinterPort& Printer() {
  static PrinterPort printer;
  return printer;
}
