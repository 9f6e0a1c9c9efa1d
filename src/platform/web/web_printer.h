// The printer of a page: nothing is attached, so each printed page is handed
// to whoever the program's entry names (it offers the bytes and the page they
// make as downloads).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/printer_port.h"

using PrintedPageHandler = void (*)(const std::vector<uint8_t>& stream);
void OnPrintedPage(PrintedPageHandler handler);
