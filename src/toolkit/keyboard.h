// The key readers: one KeyCode per key (a character, or scan code + 128 for an
// extended key), with the global side effects of Esc, F1, F2 and F3.
#pragma once

#include <cstdint>

// The byte the keyboard gives before an extended key's scan code.
constexpr uint8_t kExtendedKeyByte = 0;
constexpr uint16_t kExtendedKey = 128;

// Every KeyCode the program reacts to, but the characters it takes as
// themselves ('d', '+', '5').
constexpr uint16_t kNoKeyCode = 0;      // a pass of the editor with no command
constexpr uint16_t kNoCommandCode = 1;  // a key read that no command answers (the help viewer's last)
constexpr uint16_t kBackspaceCode = 8;
constexpr uint16_t kEnterCode = 13;
constexpr uint16_t kCtrlYCode = 25;
constexpr uint16_t kCtrlZCode = 26;
constexpr uint16_t kEscCode = 27;
constexpr uint16_t kF1Code = 187;
constexpr uint16_t kF2Code = 188;
constexpr uint16_t kF3Code = 189;
constexpr uint16_t kF4Code = 190;
constexpr uint16_t kF5Code = 191;
constexpr uint16_t kF6Code = 192;
constexpr uint16_t kF7Code = 193;
constexpr uint16_t kF8Code = 194;
constexpr uint16_t kF9Code = 195;
constexpr uint16_t kF10Code = 196;
constexpr uint16_t kHomeCode = 199;
constexpr uint16_t kUpCode = 200;
constexpr uint16_t kPgUpCode = 201;
constexpr uint16_t kLeftCode = 203;
constexpr uint16_t kRightCode = 205;
constexpr uint16_t kEndCode = 207;
constexpr uint16_t kDownCode = 208;
constexpr uint16_t kPgDnCode = 209;
constexpr uint16_t kShiftF3Code = 214;
constexpr uint16_t kShiftF4Code = 215;
constexpr uint16_t kShiftF7Code = 218;
constexpr uint16_t kShiftF9Code = 220;
constexpr uint16_t kCtrlF9Code = 230;
constexpr uint16_t kCtrlLeftCode = 243;
constexpr uint16_t kCtrlRightCode = 244;

uint8_t ReadKeyCode();
uint8_t ReadHelpKeyCode();
void FlushKeys();
void ReadRawKey();
