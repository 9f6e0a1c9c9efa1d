// The printer: a byte stream appended to a file or a device (a USB printer's
// device works as well as a file), opened when the first page is printed. A
// machine with no printer to attach (the web page) names a handler instead:
// each printed page is then handed to it whole, and always arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PrinterPort {
 public:
  ~PrinterPort();
  // Where the bytes go from now on; the next page opens it.
  void Use(const std::string& path);
  const std::string& Path() const { return path_; }
  // Sends the bytes unchanged. False when the printer could not be opened or
  // written; Error() then says why, and the next page tries again.
  bool Send(const std::vector<uint8_t>& bytes);
  const std::string& Error() const { return error_; }

 private:
  void Close();

  std::string path_ = "plinka.prn";
  int fd_ = -1;
  std::string error_;
};

PrinterPort& Printer();

using PrintedPageHandler = void (*)(const std::vector<uint8_t>& stream);
void OnPrintedPage(PrintedPageHandler handler);
