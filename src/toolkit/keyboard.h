// The key readers: one KeyCode per key (a character, or scan code + 128 for an
// extended key), with the global side effects of Esc, F1, F2 and F3.
#pragma once

#include <cstdint>

constexpr uint16_t kExtendedKey = 128;
constexpr uint16_t kEscCode = 27;
constexpr uint16_t kF1Code = 187;
constexpr uint16_t kF2Code = 188;
constexpr uint16_t kF3Code = 189;

uint8_t ReadKeyCode();
uint8_t ReadHelpKeyCode();
void FlushKeys();
void ReadRawKey();
