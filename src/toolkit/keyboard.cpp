/*
 * Reads one key from the platform into the shared toolkit record, turning an extended key's two
 * bytes into one code above 128. Esc, F1, F2 and F3 take effect as the key is read, and the help
 * viewer's reader differs only in that F1 does not request help.
 */
#include "toolkit/keyboard.h"

#include "platform/machine.h"
#include "toolkit/program_records.h"
#include "toolkit/toolkit_state.h"

PROGRAM_RECORD(ToolkitState, Toolkit);

namespace {

uint8_t ReadKey(bool help_key_sets_flag) {
  Platform& pc = Pc();
  const uint8_t byte = pc.ReadKeyByte();
  Toolkit.LastKeyChar = byte;
  Toolkit.LastKeyCode = byte;
  // Every key read resets the idle count that ClockTick advances.
  Toolkit.IdleSeconds = 0;
  if (byte == kExtendedKeyByte) {
    const uint8_t scan = pc.ReadKeyByte();
    Toolkit.LastKeyChar = scan;
    // For example, scan code 59 gives code 187, which is kF1Code.
    Toolkit.LastKeyCode = scan + kExtendedKey;
    switch (Toolkit.LastKeyCode) {
      case kF1Code:
        if (help_key_sets_flag) Toolkit.HelpRequested = true;
        break;
      case kF2Code:
        Toolkit.SoundOn = !Toolkit.SoundOn;
        // The speaker is silenced on either toggle, so a tone that is sounding when sound goes off
        // does not carry on.
        pc.SpeakerOff();
        Toolkit.SettingsChanged = true;
        break;
      case kF3Code:
        Toolkit.SpeechOn = !Toolkit.SpeechOn;
        Toolkit.SettingsChanged = true;
        break;
    }
  }
  // Esc is tested on the code, so an extended key with scan code 27 (code 155) does not count as
  // Esc.
  if (Toolkit.LastKeyCode == kEscCode) Toolkit.QuitRequested = true;
  return Toolkit.LastKeyChar;
}

}  // namespace

uint8_t ReadKeyCode() { return ReadKey(true); }

uint8_t ReadHelpKeyCode() { return ReadKey(false); }

void FlushKeys() {
  while (Pc().KeyWaiting()) Pc().ReadKeyByte();
}

// Discards a single byte; for an extended key, the scan code is left waiting.
void ReadRawKey() { Pc().ReadKeyByte(); }
