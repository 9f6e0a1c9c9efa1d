/*
 * Checks the toolkit's text helpers, one test per helper. It covers number and real parsing, where
 * failure gives 0, and the fixed-width scientific form. It also covers 1-based scanning positions,
 * digit conversions, upper-casing and rounding. SplitLine keeps its input and words in the shared
 * Words object, so the local Split helper loads that object and reads it back after each call.
 */
#include "toolkit/text_helpers.h"

#include <gtest/gtest.h>

// Leading spaces are skipped but trailing ones are not, and "$" reads hexadecimal in either case.
// Any text that is not wholly a number gives 0, as does a value beyond the int32_t range.
TEST(TextToNumber, ReadsWholeTextOrGivesZero) {
  // clang-format off
  const struct { const char* text; int32_t value; } cases[] = {
      {" 42", 42}, {"42 ", 0}, {"-7", -7}, {"+7", 7}, {"$1F", 31}, {"$1f", 31}, {"", 0}, {"x", 0},
      {"-", 0}, {"$", 0}, {"12x", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", 0}, {"99999999999999999999", 0},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// The form is a sign column (a space when not negative), one digit, ten decimals and a two-digit
// exponent, 17 characters in all.
TEST(RealText, WritesScientificFormAndReadsItBack) {
  EXPECT_EQ(RealToText(1.5), " 1.5000000000E+00");
  EXPECT_EQ(RealToText(0), " 0.0000000000E+00");
  EXPECT_EQ(RealToText(-2.25), "-2.2500000000E+00");
  EXPECT_EQ(RealToText(-2.25).size(), 17u);
  for (double value : {-2.25, 1.5, 0.1, 3.4, 123.456, 0.0}) EXPECT_DOUBLE_EQ(TextToReal(RealToText(value)), value);
  EXPECT_DOUBLE_EQ(TextToReal(" 2.5"), 2.5);
  EXPECT_EQ(TextToReal("2.5 "), 0);
  EXPECT_EQ(TextToReal("abc"), 0);
  EXPECT_EQ(TextToReal("1."), 0);
}

TEST(RealText, KeepsItsWidthAtTheEdges) {
  EXPECT_EQ(RealToText(-0.0), " 0.0000000000E+00");
  // A three-digit exponent takes the place of one decimal, so the width stays 17.
  EXPECT_EQ(RealToText(1e100), " 1.000000000E+100");
  EXPECT_EQ(RealToText(-2.5e-200), "-2.500000000E-200");
  for (double value : {1e100, -2.5e-200, 1.7e308, -4.9e-324}) EXPECT_EQ(RealToText(value).size(), 17u) << value;
}

TEST(NumberToText, PlainDecimal) {
  EXPECT_EQ(NumberToText(0), "0");
  EXPECT_EQ(NumberToText(-15), "-15");
  EXPECT_EQ(NumberToText(150), "150");
}

// Positions are 1-based. When nothing is found, the result is the length plus one, and a start
// already past the end comes back unchanged.
TEST(Scanning, SkipSpacesFindCharAndNextWord) {
  EXPECT_EQ(SkipSpaces("  ab", 1), 3u);
  EXPECT_EQ(SkipSpaces("ab  ", 3), 5u);  // only spaces remain: length + 1
  EXPECT_EQ(SkipSpaces("ab", 7), 7u);    // already beyond the end
  EXPECT_EQ(FindCharFrom("abc", 1, 'c'), 3u);
  EXPECT_EQ(FindCharFrom("abc", 1, 'z'), 4u);
  size_t position = 1;
  EXPECT_EQ(NextWord("  one two", position), "one");
  // The position is left on the first character after the word, here the space at 6.
  EXPECT_EQ(position, 6u);
  EXPECT_EQ(NextWord("  one two", position), "two");
  position = 1;
  // A word is cut to its first 30 characters.
  EXPECT_EQ(NextWord(std::string(40, 'w'), position), std::string(30, 'w'));
}

namespace {

// LineWords is 1-based, so the copy skips slot 0 and takes LineWordCount entries from slot 1.
std::vector<std::string> Split(const std::string& line) {
  Words.LineBuffer = line;
  SplitLine();
  return std::vector<std::string>(Words.LineWords.begin() + 1, Words.LineWords.begin() + 1 + Words.LineWordCount);
}

}  // namespace

TEST(SplitLine, WordsAndQuoteGroups) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("  s 12  7   "), (V{"s", "12", "7"}));
  EXPECT_EQ(Split(""), V{});
  EXPECT_EQ(Split("     "), V{});
  EXPECT_EQ(Split("a \"b c\" d"), (V{"a", "b c", "d"}));
  // Runs of spaces inside a quoted group collapse to one.
  EXPECT_EQ(Split("a \"b   c\" d"), (V{"a", "b c", "d"}));
  EXPECT_EQ(Split("\"one\" two"), (V{"one", "two"}));
  EXPECT_EQ(Split("x\ty z"), (V{"x\ty", "z"}));  // only the space separates
  // A group never closed leaves only the words before it.
  EXPECT_EQ(Split("a b \"c d"), (V{"a", "b"}));
  // The slot the open group would have filled is left empty.
  EXPECT_EQ(Words.LineWords[3], "");
}

TEST(SplitLine, KeepsTheFirstHundredWords) {
  std::string line;
  for (int i = 1; i <= 120; ++i) line += std::to_string(i) + " ";
  const auto words = Split(line);
  // Words after the hundredth are dropped, and the count stops at 100.
  ASSERT_EQ(Words.LineWordCount, 100);
  EXPECT_EQ(words.front(), "1");
  EXPECT_EQ(words.back(), "100");
}

TEST(DigitConversions, TextAndValue) {
  EXPECT_EQ(DigitText(12), "C");
  EXPECT_EQ(DigitText(0), "0");
  EXPECT_EQ(DigitText(-1), "-1");
  EXPECT_EQ(DigitText(15), "F");
  std::string kept = "keep";
  // 16 has no digit, so the string passed in is not touched.
  DigitText(16, kept);
  EXPECT_EQ(kept, "keep");

  // As the table shows, a leading minus always gives -1, and letters read without regard to case,
  // with G as 16.
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {
      {"-1", -1}, {"-5", -1}, {"c", 12}, {"C", 12}, {"07", 7}, {"12", 12}, {"1x", 0}, {"a", 10}, {"G", 16}, {"b7", 11},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitValue(c.text), c.value) << c.text;
}

TEST(UpperCaseText, LettersOnlyAndCut) {
  EXPECT_EQ(UpperCaseText("song-1.pic"), "SONG-1.PIC");
  // Only letters change, and the result is cut to 30 characters.
  EXPECT_EQ(UpperCaseText(std::string(35, 'a')), std::string(30, 'A'));
}

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  // The result is the nearest whole number, not the truncated one.
  EXPECT_EQ(RoundHalfAway(149.99999999), 150);
}
