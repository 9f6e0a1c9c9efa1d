// The line splitter and the number readers take whatever a file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Words.LineBuffer = text.substr(0, 255);
  SplitLine();
  for (int i = 1; i <= Words.LineWordCount; ++i) {
    TextToNumber(Words.LineWords[i]);
    DigitValue(Words.LineWords[i]);
    const double real = TextToReal(Words.LineWords[i]);
    if (RealToText(real).size() != 17) __builtin_trap();
  }
  TextToNumber(text);
  UpperCaseText(text);
  return 0;
}
