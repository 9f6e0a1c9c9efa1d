// The toolkit's shared key and switch state.
#pragma once

#include <cstdint>

// Key, idle-time, request and switch state shared across the toolkit; InitToolkit resets most of
// it, and LoadToolkitSettings sets both switches.
struct ToolkitState {
  uint8_t LastKeyChar = 0;
  uint16_t LastKeyCode = 0;
  int16_t IdleSeconds = 0;
  bool QuitRequested = false;
  bool HelpRequested = false;
  bool SoundOn = true;
  bool SpeechOn = true;
  bool SettingsChanged = false;
  int ToolkitBackColour = 0;
  int ToolkitTextColour = 15;
};

extern ToolkitState Toolkit;
