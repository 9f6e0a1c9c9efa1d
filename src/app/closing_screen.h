#pragma once

#include "platform/text_sink.h"

// The page of text left on the terminal when the program ends; false when it
// could not be written.
bool ShowClosingScreen(TextSink& out);
