#include "platform/realtime/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// How a key press reaches the window: the key event, then (for a key that
// types something) the text event the same press produces.
struct Press {
  std::string key;
  KeyModifiers modifiers;
  std::string text;
};

constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};

std::vector<uint8_t> Deliver(WindowKeyboard& keyboard, const Press& press) {
  keyboard.KeyDown(press.key, press.modifiers);
  if (!press.text.empty()) keyboard.Text(press.text);
  std::vector<uint8_t> bytes;
  while (keyboard.KeyWaiting()) bytes.push_back(keyboard.ReadKeyByte());
  return bytes;
}

// The bytes a key code arrives as: a character, or 0 and the scan code.
std::vector<uint8_t> BytesOfKeyCode(int key_code) {
  if (key_code < 128) return {static_cast<uint8_t>(key_code)};
  return {0, static_cast<uint8_t>(key_code - 128)};
}

struct KeyCodeCase {
  Press press;
  int key_code;
};

std::vector<KeyCodeCase> KeysTheProgramReactsTo() {
  std::vector<KeyCodeCase> cases = {
      {{"Backspace", kPlain, ""}, 8},
      {{"Enter", kPlain, ""}, 13},
      {{"Keypad-Enter", kPlain, ""}, 13},
      {{"Esc", kPlain, ""}, 27},
      {{"=", kShift, "+"}, 43},
      {{"-", kPlain, "-"}, 45},
      {{"=", kPlain, "="}, 61},
      {{"C", kShift, "C"}, 67},
      {{"S", kShift, "S"}, 83},
      {{"T", kShift, "T"}, 84},
      {{"P", kShift, "P"}, 80},
      {{"P", kPlain, "p"}, 112},
      {{"A", kPlain, "a"}, 97},
      {{"B", kPlain, "b"}, 98},
      {{"C", kPlain, "c"}, 99},
      {{"D", kPlain, "d"}, 100},
      {{"E", kPlain, "e"}, 101},
      {{"M", kPlain, "m"}, 109},
      {{"O", kPlain, "o"}, 111},
      {{"Home", kPlain, ""}, 199},
      {{"End", kPlain, ""}, 207},
      {{"Up", kPlain, ""}, 200},
      {{"Down", kPlain, ""}, 208},
      {{"PgUp", kPlain, ""}, 201},
      {{"PgDn", kPlain, ""}, 209},
      {{"Left", kPlain, ""}, 203},
      {{"Right", kPlain, ""}, 205},
      {{"F3", kShift, ""}, 214},
      {{"F4", kShift, ""}, 215},
      {{"F7", kShift, ""}, 218},
      {{"F9", kShift, ""}, 220},
      {{"F9", kCtrl, ""}, 230},
      {{"Left", kCtrl, ""}, 243},
      {{"Right", kCtrl, ""}, 244},
      // A keypad key is a cursor key unless the system types its digit (Num Lock, or Shift without it).
      {{"Keypad-8", kPlain, ""}, 200},
      {{"Keypad-3", kShift, ""}, 209},
      {{"Keypad-4", kCtrl, "4"}, 243},
      {{"Keypad-5", kPlain, "5"}, 53},
      {{"Keypad-7", kShift, "7"}, 55},
  };
  for (int digit = 0; digit <= 9; ++digit) {
    const std::string character(1, static_cast<char>('0' + digit));
    cases.push_back({{character, kPlain, character}, 48 + digit});
  }
  for (int n = 1; n <= 10; ++n) cases.push_back({{"F" + std::to_string(n), kPlain, ""}, 186 + n});
  return cases;
}

TEST(WindowKeys, EveryKeyTheProgramReactsToArrivesOnceWithItsBiosBytes) {
  for (const KeyCodeCase& c : KeysTheProgramReactsTo()) {
    WindowKeyboard keyboard;
    EXPECT_EQ(Deliver(keyboard, c.press), BytesOfKeyCode(c.key_code))
        << c.press.key << " text '" << c.press.text << "' for key code " << c.key_code;
  }
}

TEST(WindowKeys, ControlAndAltCombinationsGiveTheirCodesAndSwallowTheirText) {
  struct Case {
    Press press;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // clang-format off
      {{"A", kCtrl, ""}, {1}},         {{"Z", {true, true, false}, ""}, {26}},  // Shift does not change a control
                                                                                // character
      {{"[", kCtrl, ""}, {27}},                                                 // Ctrl-[ is Esc
      {{"X", kAlt, "x"}, {0, 45}},  // the text some systems still send is dropped
      {{"Q", kAlt, "q"}, {0, 16}},     {{"F1", kAlt, ""}, {0, 104}},           {{"F12", kShift, ""}, {0, 136}},
      {{"F11", kPlain, ""}, {0, 133}}, {{"Home", kCtrl, ""}, {0, 119}},        {{"PgUp", kCtrl, ""}, {0, 132}},
      {{"Del", kPlain, ""}, {0, 83}},  {{"Ins", kPlain, ""}, {0, 82}},         {{"Tab", kPlain, ""}, {9}},
      {{"Left", kShift, ""}, {0, 75}},  // Shift leaves the grey cursor keys as they are
      {{"1", kAlt, "1"}, {}},           // combinations without a BIOS code give nothing
      {{"Up", kAlt, ""}, {}},
      // clang-format on
  };
  for (const Case& c : cases) {
    WindowKeyboard keyboard;
    EXPECT_EQ(Deliver(keyboard, c.press), c.bytes) << c.press.key;
  }
}

TEST(WindowKeys, WindowCommandsNeverReachTheProgram) {
  struct Case {
    Press press;
    WindowCommand command;
  } cases[] = {
      {{"Enter", kAlt, "\r"}, WindowCommand::kToggleFullscreen},
      {{"Keypad-Enter", kAlt, ""}, WindowCommand::kToggleFullscreen},
      {{"F5", kCtrl, ""}, WindowCommand::kScreenshot},
      {{"F6", kCtrl, ""}, WindowCommand::kToggleSoundCapture},
      {{"F7", kCtrl, ""}, WindowCommand::kToggleMidiCapture},
      {{"F8", kCtrl, ""}, WindowCommand::kToggleVideoCapture},
      {{"F10", kCtrl, ""}, WindowCommand::kNextMidiOutput},
      {{"F11", kCtrl, ""}, WindowCommand::kNextMidiInput},
      {{"F12", kCtrl, ""}, WindowCommand::kToggleMidiChannels},
      {{"F12", kAlt, ""}, WindowCommand::kToggleSpeakerMute},
  };
  for (const Case& c : cases) {
    WindowKeyboard keyboard;
    EXPECT_EQ(keyboard.KeyDown(c.press.key, c.press.modifiers), c.command) << c.press.key;
    keyboard.Text(c.press.text);
    EXPECT_FALSE(keyboard.KeyWaiting()) << c.press.key;
  }
  // Without their modifier the same keys are the program's.
  WindowKeyboard keyboard;
  EXPECT_EQ(keyboard.KeyDown("F5", kPlain), WindowCommand::kNone);
  EXPECT_EQ(Deliver(keyboard, {"Enter", kPlain, ""}), (std::vector<uint8_t>{0, 63, 13}));
  EXPECT_EQ(Deliver(keyboard, {"F6", kShift, ""}), BytesOfKeyCode(217));
}

TEST(WindowKeys, TypedTextIsDeliveredInCodePage437) {
  struct Case {
    Press press;
    std::vector<uint8_t> bytes;
  } cases[] = {
      // clang-format off
      {{"", kPlain, "\xC3\xA9"}, {130}},         // é, from a key of another layout
      {{"", kPlain, "\xC3\xB6\xC3\x9F"}, {148, 225}},  // öß from one press (a compose sequence)
      {{"", kPlain, "\xE2\x82\xAC"}, {}},        // € is not in code page 437
      {{"Space", kPlain, " "}, {32}},
      {{"", kPlain, "a\xFF" "b"}, {97, 98}},     // a broken byte is skipped, not the rest
      // clang-format on
  };
  for (const Case& c : cases) {
    WindowKeyboard keyboard;
    EXPECT_EQ(Deliver(keyboard, c.press), c.bytes) << c.press.text;
  }
}

TEST(WindowKeys, AltWithKeypadDigitsTypesTheCharacterWhenAltIsReleased) {
  WindowKeyboard keyboard;
  keyboard.KeyDown("", kAlt);  // the Alt key itself
  for (const char* digit : {"Keypad-1", "Keypad-3", "Keypad-0"}) keyboard.KeyDown(digit, kAlt);
  keyboard.Text("0");
  EXPECT_FALSE(keyboard.KeyWaiting());
  keyboard.AltReleased();
  EXPECT_EQ(Deliver(keyboard, {"", kPlain, ""}), std::vector<uint8_t>{130});

  // Codes count modulo 256, and a code of 0 types nothing.
  for (const char* digit : {"Keypad-2", "Keypad-5", "Keypad-6"}) keyboard.KeyDown(digit, kAlt);
  keyboard.AltReleased();
  EXPECT_FALSE(keyboard.KeyWaiting());
  for (const char* digit : {"Keypad-3", "Keypad-2", "Keypad-1"}) keyboard.KeyDown(digit, kAlt);
  keyboard.AltReleased();
  EXPECT_EQ(Deliver(keyboard, {"", kPlain, ""}), std::vector<uint8_t>{65});
  for (int i = 0; i < 40; ++i) keyboard.KeyDown("Keypad-9", kAlt);  // a long number stays a byte
  keyboard.AltReleased();
  EXPECT_EQ(Deliver(keyboard, {"", kPlain, ""}), std::vector<uint8_t>{255});

  // Alt alone types nothing.
  keyboard.KeyDown("", kAlt);
  keyboard.AltReleased();
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST(WindowKeys, KeysQueueInOrderAndTheBufferHoldsFifteen) {
  WindowKeyboard keyboard;
  keyboard.KeyDown("Up", kPlain);
  keyboard.KeyDown("Up", kPlain);  // a repeat is a key of its own
  keyboard.KeyDown("Keypad-2", kPlain);
  keyboard.KeyDown("Keypad-5", kPlain);  // neither a digit nor a cursor key
  keyboard.KeyDown("Keypad-2", kPlain);
  keyboard.KeyDown("1", kPlain);
  keyboard.Text("1");
  const std::vector<uint8_t> expected = {0, 72, 0, 72, 0, 80, 0, 80, 49};
  std::vector<uint8_t> bytes;
  while (keyboard.KeyWaiting()) bytes.push_back(keyboard.ReadKeyByte());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(keyboard.ReadKeyByte(), 0);

  for (int i = 0; i < 20; ++i) keyboard.KeyDown("Right", kPlain);
  int keys = 0;
  while (keyboard.KeyWaiting()) {
    ASSERT_EQ(keyboard.ReadKeyByte(), 0);
    ASSERT_TRUE(keyboard.KeyWaiting()) << "the scan code follows its zero byte";
    ASSERT_EQ(keyboard.ReadKeyByte(), 77);
    ++keys;
  }
  EXPECT_EQ(keys, 15);
}

}  // namespace
