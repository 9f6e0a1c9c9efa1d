/*
 * Copies printable ASCII unchanged and writes every other byte as \x and two hex digits; max_chars
 * counts input bytes, so an escaped byte counts as one.
 */
#include "platform/quoted_text.h"

#include <cstdio>

std::string QuotedExcerpt(const std::string& text, size_t max_chars) {
  std::string quoted;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == max_chars) return quoted + "...";
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 32 && byte < 127) {
      quoted += text[i];
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    }
  }
  return quoted;
}
