#include "toolkit/keyboard.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "toolkit/toolkit_state.h"

// Every key the program reacts to, typed in a key script, reaches ReadKeyCode
// as its KeyCode.
TEST(ReadKeyCode, EveryKeyTheProgramReactsTo) {
  // clang-format off
  const struct { const char* token; uint16_t code; } keys[] = {
      {"Backspace", 8}, {"Enter", 13}, {"Esc", 27}, {"+", 43}, {"-", 45}, {"=", 61}, {"0", 48}, {"9", 57},
      {"C", 67}, {"S", 83}, {"T", 84}, {"P", 80}, {"p", 112}, {"a", 97}, {"c", 99}, {"d", 100}, {"e", 101},
      {"m", 109}, {"o", 111}, {"F1", 187}, {"F2", 188}, {"F3", 189}, {"F4", 190}, {"F10", 196},
      {"Home", 199}, {"End", 207}, {"Up", 200}, {"Down", 208}, {"PgUp", 201}, {"PgDn", 209}, {"Left", 203},
      {"Right", 205}, {"Shift-F3", 214}, {"Shift-F4", 215}, {"Shift-F7", 218}, {"Shift-F9", 220},
      {"Ctrl-F9", 230}, {"Ctrl-Left", 243}, {"Ctrl-Right", 244},
      // clang-format on
  };
  std::string script;
  for (const auto& key : keys) script += std::string(key.token) + " ";
  HeadlessMachine machine(script);
  for (const auto& key : keys) {
    ReadKeyCode();
    EXPECT_EQ(Toolkit.LastKeyCode, key.code) << key.token;
    EXPECT_EQ(Toolkit.LastKeyChar, key.code >= 128 ? key.code - 128 : key.code) << key.token;
  }
}

TEST(ReadKeyCode, ArrowGivesScanCodeAsCharacter) {
  HeadlessMachine machine("Up");
  EXPECT_EQ(ReadKeyCode(), 'H');
  EXPECT_EQ(Toolkit.LastKeyCode, 200);
}

TEST(ReadKeyCode, SideEffectsOfEscF1F2F3) {
  HeadlessMachine machine("F2 F2 F3 F1 Esc");
  Toolkit.IdleSeconds = 9;
  ReadKeyCode();
  EXPECT_FALSE(Toolkit.SoundOn);
  EXPECT_TRUE(Toolkit.SettingsChanged);
  EXPECT_EQ(Toolkit.IdleSeconds, 0);
  ReadKeyCode();
  EXPECT_TRUE(Toolkit.SoundOn);
  EXPECT_TRUE(Toolkit.SettingsChanged);  // stays set once anything changed
  ReadKeyCode();
  EXPECT_FALSE(Toolkit.SpeechOn);
  EXPECT_FALSE(Toolkit.HelpRequested);
  ReadKeyCode();
  EXPECT_TRUE(Toolkit.HelpRequested);
  EXPECT_FALSE(Toolkit.QuitRequested);
  ReadKeyCode();
  EXPECT_TRUE(Toolkit.QuitRequested);
}

TEST(ReadHelpKeyCode, F1SetsNothingButF2StillToggles) {
  HeadlessMachine machine("F1 F2");
  ReadHelpKeyCode();
  EXPECT_EQ(Toolkit.LastKeyCode, 187);
  EXPECT_FALSE(Toolkit.HelpRequested);
  ReadHelpKeyCode();
  EXPECT_FALSE(Toolkit.SoundOn);
}

TEST(ReadKeyCode, AltNumpadCharacterIsNotAnExtendedKey) {
  // Alt+187 on the numeric pad types byte 187: same KeyCode as F1, without its effect.
  HeadlessMachine machine("\"\xE2\x95\x97\"");  // U+2557 is byte 187 in code page 437
  ReadKeyCode();
  EXPECT_EQ(Toolkit.LastKeyCode, 187);
  EXPECT_FALSE(Toolkit.HelpRequested);
}

TEST(FlushKeys, DropsWaitingKeysWholeAndTouchesNothingElse) {
  HeadlessMachine machine("F5 x wait:10 y");
  Toolkit.LastKeyCode = 77;
  FlushKeys();
  EXPECT_EQ(Toolkit.LastKeyCode, 77);
  FlushKeys();  // empty buffer: returns at once
  // The key that arrives later is read whole, not the rest of F5.
  EXPECT_EQ(ReadKeyCode(), 'y');
}
