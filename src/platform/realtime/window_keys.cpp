/*
 * Turns the window's key-down, text and Alt-release events into PC key bytes, queued per key and
 * read one byte at a time. KeyDown either returns a window command, queues the bytes of a
 * non-character key, or sets text_taken_ false so the Text event that follows types the character.
 * A keypad key's cursor bytes wait in keypad_key_ until it is known whether text came with it.
 */
#include "platform/realtime/window_keys.h"

#include "platform/pc/cp437.h"
#include "platform/pc/pc_keys.h"

namespace {

struct CommandKey {
  const char* key;
  bool ctrl, alt;
  WindowCommand command;
};
// Matched against the key name and the exact Ctrl and Alt states; Shift is not checked, so
// Alt-Enter toggles fullscreen with Shift held too.
const CommandKey kCommandKeys[] = {
    {"Enter", false, true, WindowCommand::kToggleFullscreen}, {"F5", true, false, WindowCommand::kScreenshot},
    {"F6", true, false, WindowCommand::kToggleSoundCapture},  {"F7", true, false, WindowCommand::kToggleMidiCapture},
    {"F8", true, false, WindowCommand::kToggleVideoCapture},  {"F10", true, false, WindowCommand::kNextMidiOutput},
    {"F11", true, false, WindowCommand::kNextMidiInput},      {"F12", true, false, WindowCommand::kToggleMidiChannels},
    {"F12", false, true, WindowCommand::kToggleSpeakerMute},
};

// What a keypad key is when it does not type its digit ("" for keypad 5).
struct KeypadKey {
  char character;
  const char* navigation;
};
const KeypadKey kKeypadKeys[] = {
    {'0', "Ins"},   {'1', "End"},  {'2', "Down"}, {'3', "PgDn"}, {'4', "Left"}, {'5', ""},
    {'6', "Right"}, {'7', "Home"}, {'8', "Up"},   {'9', "PgUp"}, {'.', "Del"},
};

const KeypadKey* FindKeypadKey(const std::string& key) {
  const std::string prefix = "Keypad-";
  // Only "Keypad-" and one more character: "Keypad-7" finds {'7', "Home"}.
  if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) return nullptr;
  for (const KeypadKey& keypad : kKeypadKeys)
    if (keypad.character == key.back()) return &keypad;
  return nullptr;
}

bool IsCharacter(const std::vector<uint8_t>& bytes) { return bytes.size() == 1 && bytes[0] >= 32; }

}  // namespace

WindowCommand WindowKeyboard::KeyDown(const std::string& key_name, const KeyModifiers& modifiers) {
  // A keypad key still pending got no text, so its cursor bytes go ahead of this key's.
  PushKeypadKey();
  text_taken_ = true;
  std::string key = key_name == "Keypad-Enter" ? "Enter" : key_name;
  for (const CommandKey& command : kCommandKeys)
    if (key == command.key && modifiers.ctrl == command.ctrl && modifiers.alt == command.alt) return command.command;

  if (const KeypadKey* keypad = FindKeypadKey(key)) {
    // Alt held: the digits make up a character code (modulo 256), delivered when Alt goes up.
    if (modifiers.alt) {
      if (keypad->character != '.')
        alt_number_ = ((alt_number_ < 0 ? 0 : alt_number_ * 10) + (keypad->character - '0')) % 256;
      return WindowCommand::kNone;
    }
    key = keypad->navigation;
    if (!modifiers.ctrl) {
      text_taken_ = false;
      if (!key.empty()) keypad_key_ = KeyBytes(key);
      return WindowCommand::kNone;
    }
  }
  // Reached by keypad 5 with Ctrl, which has no navigation name.
  if (key.empty()) {
    text_taken_ = modifiers.ctrl || modifiers.alt;
    return WindowCommand::kNone;
  }
  alt_number_ = -1;

  std::vector<uint8_t> bytes;
  if (modifiers.alt || modifiers.ctrl) {
    bytes = KeyBytes((modifiers.alt ? "Alt-" : "Ctrl-") + key);
    // Ctrl-[ with no code of its own gives Esc's bytes.
    if (bytes.empty() && !modifiers.alt && key == "[") bytes = KeyBytes("Esc");
  } else {
    // Shift changes only the keys that have a shifted code of their own.
    if (modifiers.shift) bytes = KeyBytes("Shift-" + key);
    if (bytes.empty()) bytes = KeyBytes(key);
    if (bytes.empty() || IsCharacter(bytes)) {
      text_taken_ = false;  // a character key: its character comes as text
      return WindowCommand::kNone;
    }
  }
  Push(bytes);
  return WindowCommand::kNone;
}

void WindowKeyboard::AltReleased() {
  PushKeypadKey();
  const int code = alt_number_;
  alt_number_ = -1;
  // A code of 0 or none (-1) pushes nothing.
  if (code > 0) Push({static_cast<uint8_t>(code)});
}

void WindowKeyboard::Text(const std::string& utf8) {
  if (text_taken_) return;
  keypad_key_.clear();  // the keypad key typed its digit
  for (char32_t code_point : DecodeUtf8(utf8)) {
    const int byte = UnicodeToCp437(code_point);
    // Only positive results are pushed.
    if (byte > 0) Push({static_cast<uint8_t>(byte)});
  }
}

bool WindowKeyboard::KeyWaiting() {
  PushKeypadKey();
  return !keys_.empty();
}

uint8_t WindowKeyboard::ReadKeyByte() {
  if (!KeyWaiting()) return 0;
  std::vector<uint8_t>& key = keys_.front();
  const uint8_t byte = key.front();
  // Each byte is taken from the front, and the key leaves the queue with its last byte.
  key.erase(key.begin());
  if (key.empty()) keys_.pop_front();
  return byte;
}

// No text came with the keypad key: it was a cursor key.
void WindowKeyboard::PushKeypadKey() {
  Push(keypad_key_);
  keypad_key_.clear();
}

void WindowKeyboard::Push(const std::vector<uint8_t>& bytes) {
  // Keys past kBufferKeys are dropped, and empty keys never queue, so ReadKeyByte's front() always
  // has a byte.
  if (!bytes.empty() && keys_.size() < kBufferKeys) keys_.push_back(bytes);
}
