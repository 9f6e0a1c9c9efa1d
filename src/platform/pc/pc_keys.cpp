/*
 * Builds a table of key names, each with the bytes the BIOS gives for that key, and looks names up
 * in it. BuildTable lists the fixed keys first, then adds the four function-key families, the
 * Alt-letters and the Ctrl-letters. NamedKeys builds the table once, in a function-local static,
 * and shares it after that. KeyBytes walks the table in order, compares names without regard to
 * case and returns the first match, either as one byte or as a zero byte followed by the scan
 * code.
 */
#include "platform/pc/pc_keys.h"

#include <cctype>

namespace {

std::vector<NamedKey> BuildTable() {
  std::vector<NamedKey> keys = {
      {"Esc", 27, 0},        {"Enter", 13, 0},       {"Backspace", 8, 0},  {"Tab", 9, 0},         {"Space", 32, 0},
      {"Home", 0, 71},       {"Up", 0, 72},          {"PgUp", 0, 73},      {"Left", 0, 75},       {"Right", 0, 77},
      {"End", 0, 79},        {"Down", 0, 80},        {"PgDn", 0, 81},      {"Ins", 0, 82},        {"Del", 0, 83},
      {"Ctrl-Left", 0, 115}, {"Ctrl-Right", 0, 116}, {"Ctrl-End", 0, 117}, {"Ctrl-PgDn", 0, 118}, {"Ctrl-Home", 0, 119},
      {"Ctrl-PgUp", 0, 132},
  };
  // Function keys: F1..F10 have scan codes in four runs of ten, F11 and F12 come later.
  // clang-format off
  const struct { const char* prefix; uint8_t f1; uint8_t f11; } families[] = {
      {"", 59, 133}, {"Shift-", 84, 135}, {"Ctrl-", 94, 137}, {"Alt-", 104, 139}};
  // clang-format on
  for (const auto& family : families) {
    for (int n = 1; n <= 12; ++n) {
      // F1..F10 count up from f1, and F11 and F12 count up from f11: Shift-F3 is 84 + 2 = 86,
      // Shift-F12 is 135 + 1 = 136.
      const uint8_t scan = n <= 10 ? family.f1 + (n - 1) : family.f11 + (n - 11);
      keys.push_back({std::string(family.prefix) + "F" + std::to_string(n), 0, scan});
    }
  }
  // Alt-letters carry the scan code of the letter's key; Ctrl-letters are the control characters.
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // A letter's scan code is its row's start plus its place in the row: Alt-D is 30 + 2 = 32.
  const uint8_t row_start[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i)
      keys.push_back({std::string("Alt-") + rows[r][i], 0, static_cast<uint8_t>(row_start[r] + i)});
  // Ctrl-A is byte 1 and Ctrl-Z is byte 26; their scan code stays 0, so KeyBytes sends a single
  // byte for them.
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({std::string("Ctrl-") + c, static_cast<uint8_t>(c - 'A' + 1), 0});
  return keys;
}

// Names of different lengths never match; names of equal length are compared byte by byte through
// tolower, so "ctrl-pgdn" finds "Ctrl-PgDn".
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> table = BuildTable();
  return table;
}

std::vector<uint8_t> KeyBytes(const std::string& name) {
  for (const NamedKey& key : NamedKeys()) {
    if (!SameName(key.name, name)) continue;
    if (key.character != 0) return {key.character};
    return {0, key.scan_code};
  }
  return {};
}
