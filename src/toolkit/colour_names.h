#pragma once

#include <string>

// The name of a screen colour 0..15; "unknown" for any other number.
std::string ColourName(int colour);
