// The keys of a US PC keyboard and the bytes the BIOS gives for them: an
// ordinary key is one character byte, an extended key a zero byte followed by
// its scan code. Shared by the window platform and the headless key script so
// that both deliver exactly the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NamedKey {
  std::string name;   // "F1", "Shift-F3", "Ctrl-Left", "Esc", "Alt-X", ...
  uint8_t character;  // the byte of an ordinary key; 0 for an extended key
  uint8_t scan_code;  // the scan code of an extended key
};

const std::vector<NamedKey>& NamedKeys();

// The bytes of a named key (case-insensitive name); empty when there is no such key.
std::vector<uint8_t> KeyBytes(const std::string& name);
