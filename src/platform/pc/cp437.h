// Code page 437: the PC's character set. Program texts are bytes of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The Unicode character shown for each byte (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t byte);
// The byte for a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t code_point);
// Code points of a UTF-8 text; malformed bytes are skipped and reported.
std::vector<char32_t> DecodeUtf8(const std::string& text, bool* malformed = nullptr);
