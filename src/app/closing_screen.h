#pragma once

#include "platform/text_sink.h"

// The page of text left on the terminal when the program ends; false when it
// could not be written. In a web page it speaks of the page's help and
// sharing, not of a copy's README or command line.
bool ShowClosingScreen(TextSink& out, bool in_page = false);
