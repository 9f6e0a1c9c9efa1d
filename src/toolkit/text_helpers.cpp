/*
 * Parses and writes numbers as text, and splits Words.LineBuffer into Words.LineWords. Positions
 * for SkipSpaces, FindCharFrom and NextWord count from 1 and reach size+1 at the end. NextWord
 * chains the first two to cut one word, and SplitLine calls NextWord until the line ends, then
 * joins quoted groups.
 */
#include "toolkit/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "toolkit/program_records.h"

PROGRAM_RECORD(LineSplitState, Words);

namespace {

// Words are cut to this many characters by NextWord, the quote joining, UpperCaseText and
// DigitValue.
constexpr size_t kWordLength = 30;
constexpr int kMaxWords = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading spaces and an optional sign; gives the position after them.
size_t SignedStart(const std::string& text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  negative = false;
  // Only one sign is taken, so "--5" leaves a '-' that both parsers reject, giving 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return i;
}

}  // namespace

int32_t RoundHalfAway(double value) { return static_cast<int32_t>(std::round(value)); }

int32_t TextToNumber(const std::string& text) {
  bool negative;
  size_t i = SignedStart(text, negative);
  int base = 10;
  // A '$' after the sign reads hexadecimal: "-$1F" gives -31, and "$" alone gives 0.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    int digit;
    if (IsDigit(c)) digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return 0;
    value = value * base + digit;
    // Stopping once past 2^32 keeps value*16+15 within int64 for any number of digits.
    if (value > int64_t{1} << 32) return 0;
  }
  if (negative) value = -value;
  // The range is checked after the sign is applied, so "-2147483648" is kept while "2147483648"
  // gives 0.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(value);
}

double TextToReal(const std::string& text) {
  bool negative;
  size_t i = SignedStart(text, negative);
  const size_t digits_from = i;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > from;
  };
  // The text must be digits, then optionally '.' with digits, then optionally 'e' with a sign and
  // digits; ".5", "5." and a trailing blank all give 0.
  if (!digits()) return 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) return 0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return 0;
  }
  if (i != text.size()) return 0;
  const double value = std::strtod(text.c_str() + digits_from, nullptr);
  return negative ? -value : value;
}

std::string NumberToText(int32_t number) { return std::to_string(number); }

std::string RealToText(double number) {
  constexpr size_t kRealTextLength = 17;
  if (number == 0) number = 0;  // negative zero writes as zero, with a blank sign
  // A three-digit exponent gives up one fraction digit, so the width never changes.
  std::string text;
  for (int digits = 10; digits >= 0; --digits) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*E", digits, number);
    text = buffer[0] == '-' ? buffer : " " + std::string(buffer);
    if (text.size() <= kRealTextLength) break;
  }
  // Shorter texts, such as " INF" for an infinity, are padded on the left to 17 characters.
  return std::string(kRealTextLength - std::min(text.size(), kRealTextLength), ' ') + text;
}

// Gives the first index at or after index that is not a blank, or size+1; "  ab" from 1 gives 3.
size_t SkipSpaces(const std::string& text, size_t index) {
  while (index <= text.size() && text[index - 1] == ' ') ++index;
  return index;
}

size_t FindCharFrom(const std::string& text, size_t index, char c) {
  while (index <= text.size() && text[index - 1] != c) ++index;
  return index;
}

// For "ab  cd" from 1 this gives "ab" with position 3, then "cd" with position 7; when only blanks
// are left it gives "" and a position past the end.
std::string NextWord(const std::string& text, size_t& position) {
  const size_t a = SkipSpaces(text, position);
  const size_t b = FindCharFrom(text, a, ' ');
  position = b;
  if (a > text.size()) return "";
  return text.substr(a - 1, b - a).substr(0, kWordLength);
}

void SplitLine() {
  auto& words = Words.LineWords;
  Words.LineWordCount = 0;
  for (auto& word : words) word.clear();
  std::string& line = Words.LineBuffer;
  while (!line.empty() && line.back() == ' ') line.pop_back();

  size_t position = 1;
  while (position <= line.size() && Words.LineWordCount < kMaxWords)
    words[++Words.LineWordCount] = NextWord(line, position);

  // A group between double quotes becomes one word.
  for (int i = 1; i <= Words.LineWordCount; ++i) {
    std::string& word = words[i];
    if (word.empty() || word[0] != '"') continue;
    word.erase(0, 1);
    while (word.empty() || word.back() != '"') {
      if (i == Words.LineWordCount) {  // never closed: only the words before the group count
        Words.LineWordCount = i - 1;
        for (int k = i; k <= kMaxWords; ++k) words[k].clear();
        return;
      }
      // Each join shifts the later words down one: say "big red" dog ends as say, big red, dog
      // with a count of 3.
      word.append(" ").append(words[i + 1]);
      word.resize(std::min(word.size(), kWordLength));
      for (int k = i + 1; k < Words.LineWordCount; ++k) words[k] = words[k + 1];
      words[Words.LineWordCount--].clear();
    }
    word.pop_back();
  }
}

std::string UpperCaseText(const std::string& text) {
  std::string upper = text.substr(0, kWordLength);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

void DigitText(int value, std::string& text) {
  static const char* const kDigits = "0123456789ABCDEF";
  if (value == -1) text = "-1";
  else if (value >= 0 && value <= 15) text = std::string(1, kDigits[value]);
}

std::string DigitText(int value) {
  std::string text;
  DigitText(value, text);
  return text;
}

// A leading '-' gives -1 whatever follows. A leading digit reads the whole text, so "12" gives 12
// and "1x" gives 0. 'A'..'G' in either case give 10..16.
int16_t DigitValue(const std::string& text) {
  const std::string cut = text.substr(0, kWordLength);
  if (cut.empty()) return 0;
  const char first = cut[0];
  if (first == '-') return -1;
  if (IsDigit(first)) return static_cast<int16_t>(TextToNumber(cut));
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
  if (upper >= 'A' && upper <= 'G') return static_cast<int16_t>(upper - 'A' + 10);
  return 0;
}
