// The window's key presses turned into the bytes a PC BIOS keyboard gives
// (US layout): one character byte, or a zero byte followed by a scan code.
// Kept free of SDL so that every key the program reacts to can be tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Keys the window keeps for itself; they never reach the program.
enum class WindowCommand {
  // clang-format off
  kNone, kToggleFullscreen, kScreenshot, kToggleSoundCapture, kToggleMidiCapture, kToggleVideoCapture,
  kNextMidiOutput, kNextMidiInput, kToggleMidiChannels, kToggleSpeakerMute,
  // clang-format on
};

class WindowKeyboard {
 public:
  // The BIOS type-ahead buffer holds 15 keys; further keys are lost.
  static constexpr size_t kBufferKeys = 15;

  // A key went down or repeats. key: the name the PC key table uses ("F5",
  // "Left", "Enter", "Esc", "Backspace", "Tab", "Space"), the character of a
  // character key ("A" for the A key, "1", "[", "="), keypad keys as
  // "Keypad-0".."Keypad-9", "Keypad-." and "Keypad-Enter", or "" for a key
  // without a name (Shift, Alt, a key of another layout).
  WindowCommand KeyDown(const std::string& key, const KeyModifiers& modifiers);
  // An Alt key went up: ends a character typed as Alt + keypad digits.
  void AltReleased();
  // Text (UTF-8) typed by the key press reported just before it.
  void Text(const std::string& utf8);

  bool KeyWaiting();
  // The next byte; 0 when nothing is waiting (check KeyWaiting first).
  uint8_t ReadKeyByte();

 private:
  void Push(const std::vector<uint8_t>& bytes);
  void PushKeypadKey();

  std::deque<std::vector<uint8_t>> keys_;
  // The last key press was delivered from its key event (or kept by the
  // window), so the text it also produces must not be delivered a second time.
  bool text_taken_ = false;
  int alt_number_ = -1;  // digits typed on the keypad while Alt is held; -1: none
  // A keypad key types its digit or moves the cursor, as Num Lock and Shift
  // say. The system knows the lock best: the key is a cursor key unless its
  // digit follows as text.
  std::vector<uint8_t> keypad_key_;
};
