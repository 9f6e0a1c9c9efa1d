/*
 * Maps a screen colour number to its upper-case name through a fixed sixteen-entry table.
 */
#include "toolkit/colour_names.h"

std::string ColourName(int colour) {
  static const char* const kNames[16] = {"BLACK", "BLUE",        "GREEN",    "CYAN",      "RED",        "PURPLE",
                                         "BROWN", "GRAY",        "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
                                         "PINK",  "LIGHTPURPLE", "YELLOW",   "WHITE"};
  // The range is checked before indexing, so a number outside 0..15, negative ones included, never
  // reads past the table.
  if (colour < 0 || colour > 15) return "unknown";
  return kNames[colour];
}
