/*
 * Splits the script into tokens, each quoted or ended by whitespace, with its line and column;
 * text from a # that starts a token to the end of its line is skipped. ParseKeyScript then walks
 * the tokens with a running millisecond clock: wait: moves the clock on, and every other token
 * becomes events stamped with the clock's current value. Any token that cannot be read throws
 * KeyScriptError through Fail, naming where the token starts.
 */
#include "platform/headless/key_script.h"

#include <cctype>

#include "platform/pc/cp437.h"
#include "platform/pc/pc_keys.h"
#include "platform/quoted_text.h"

namespace {

struct Token {
  std::string text;
  int line, column;
  bool quoted;
};

// The position given is where the token starts, the opening quote for a quoted one; being noreturn
// lets callers go on as if the check passed.
[[noreturn]] void Fail(const Token& token, const std::string& why) {
  throw KeyScriptError("key script, line " + std::to_string(token.line) + ", column " + std::to_string(token.column) +
                       ": token '" + QuotedExcerpt(token.text) + "': " + why);
}

std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  int line = 1, column = 1;
  size_t i = 0;
  // Keeps line and column in step with i: a newline moves to column 1 of the next line.
  auto advance = [&] {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    ++i;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      advance();
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') advance();
    } else if (c == '"') {
      Token token{"", line, column, true};
      advance();
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          advance();
          closed = true;
          break;
        }
        // A backslash escapes only a quote or a backslash: "a\"b" holds a"b, while "\n" keeps both
        // of its characters.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) advance();
        token.text += text[i];
        advance();
      }
      if (!closed) Fail(token, "the closing \" is missing");
      tokens.push_back(token);
    } else {
      // An unquoted token runs to whitespace only, so a # or a quote inside it is part of it.
      Token token{"", line, column, false};
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
        token.text += text[i];
        advance();
      }
      tokens.push_back(token);
    }
  }
  return tokens;
}

// The code page 437 bytes of UTF-8 text; false when a character has no byte there.
bool ToCp437(const std::string& text, std::vector<uint8_t>& bytes) {
  bool malformed = false;
  for (char32_t code : DecodeUtf8(text, &malformed)) {
    // A tab is taken as byte 9 before the table is asked; any character without a byte fails the
    // whole text.
    const int byte = code == '\t' ? 9 : UnicodeToCp437(code);
    if (byte < 0) return false;
    bytes.push_back(static_cast<uint8_t>(byte));
  }
  return !malformed;
}

bool ParseNumber(const std::string& text, int64_t& value) {
  // At most nine digits keeps the value below 10^9; signs and empty text fail.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool ParsePoint(const std::string& text, int& x, int& y) {
  // The split is at the first comma, so "12,40,3" fails because "40,3" is no number.
  const size_t comma = text.find(',');
  int64_t px, py;
  if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), px) ||
      !ParseNumber(text.substr(comma + 1), py) || px > 10000 || py > 10000)
    return false;
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

bool HasPrefix(const std::string& text, const char* prefix, std::string& rest) {
  const std::string p = prefix;
  // A text shorter than the prefix compares unequal; rest is set only on a match.
  if (text.compare(0, p.size(), p) != 0) return false;
  rest = text.substr(p.size());
  return true;
}

}  // namespace

std::vector<ScriptEvent> ParseKeyScript(const std::string& text) {
  std::vector<ScriptEvent> events;
  // Waits add up: "a wait:500 b wait:250 click:1,2" puts a at 0, b at 500 and the click at 750.
  int64_t now_ms = 0;
  for (const Token& token : Tokenize(text)) {
    std::string rest;
    // Quoted tokens are checked first, so "wait:5" in quotes is typed as text; each of its bytes
    // becomes its own key event at the same time.
    if (token.quoted) {
      std::vector<uint8_t> bytes;
      if (!ToCp437(token.text, bytes)) Fail(token, "holds a character the PC keyboard cannot type");
      for (uint8_t b : bytes) events.push_back({ScriptEvent::kKey, now_ms, {b}, 0, 0, ""});
    } else if (HasPrefix(token.text, "wait:", rest)) {
      int64_t ms;
      if (!ParseNumber(rest, ms)) Fail(token, "wait needs a whole number of milliseconds, as in wait:500");
      now_ms += ms;
    } else if (HasPrefix(token.text, "click:", rest) || HasPrefix(token.text, "move:", rest)) {
      // Of the two prefixes only click: starts with c.
      ScriptEvent event{token.text[0] == 'c' ? ScriptEvent::kClick : ScriptEvent::kMove, now_ms, {}, 0, 0, ""};
      if (!ParsePoint(rest, event.x, event.y)) Fail(token, "needs a screen pixel X,Y, as in click:12,40");
      events.push_back(event);
    } else if (HasPrefix(token.text, "shot:", rest)) {
      if (rest.empty()) Fail(token, "needs a file name, as in shot:grid.png");
      events.push_back({ScriptEvent::kShot, now_ms, {}, 0, 0, rest});
    } else {
      // A key name gives its bytes; otherwise the token must be exactly one typable character, so
      // ab fails.
      std::vector<uint8_t> bytes = KeyBytes(token.text);
      if (bytes.empty() && (!ToCp437(token.text, bytes) || bytes.size() != 1))
        Fail(token, "is no key name, single character, \"text\", wait:MS, click:X,Y, move:X,Y or shot:FILE");
      events.push_back({ScriptEvent::kKey, now_ms, bytes, 0, 0, ""});
    }
  }
  return events;
}
