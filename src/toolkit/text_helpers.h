// Conversions between numbers and texts, and the line splitter that reads the
// words of a text line. None reports an error: a text that is no number gives 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct LineSplitState {
  std::string LineBuffer;                  // at most 255 characters
  std::array<std::string, 101> LineWords;  // words 1..100, each at most 30 characters
  int LineWordCount = 0;
};

extern LineSplitState Words;

int32_t TextToNumber(const std::string& text);
double TextToReal(const std::string& text);
std::string NumberToText(int32_t number);
std::string RealToText(double number);                     // 17 characters, scientific form
size_t SkipSpaces(const std::string& text, size_t index);  // indexes count from 1
size_t FindCharFrom(const std::string& text, size_t index, char c);
std::string NextWord(const std::string& text, size_t& position);
void SplitLine();
std::string UpperCaseText(const std::string& text);
// One character for 0..15 ("0".."9", "A".."F"), "-1" for -1; any other value leaves text as it was.
void DigitText(int value, std::string& text);
std::string DigitText(int value);
int16_t DigitValue(const std::string& text);

// Rounded to the nearest whole number, halves away from zero.
int32_t RoundHalfAway(double value);
