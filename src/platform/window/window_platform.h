// The window platform: an SDL2 window, keyboard and mouse, and the sound device.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

class VideoCapture;
class MidiPort;

struct WindowOptions {
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  bool mouse = true;  // a mouse driver is present
  std::optional<uint32_t> seed;
  AdapterAnswer adapter;
  std::string midi_out_path;              // MIDI file of every chord the speaker played
  VideoCapture* video_capture = nullptr;  // Ctrl-F8's, kept by the caller
  std::shared_ptr<MidiPort> midi;         // live MIDI (none: the machine has none)
  MidiSettings midi_settings;             // what it is connected to at the start
  bool midi_output_given = false, midi_input_given = false, midi_channels_given = false;  // by the command line
};

// Returns a platform whose DetectAdapter answers kNoAdapter when no display can
// be opened. Throws std::runtime_error when the MIDI file cannot be created.
std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions& options);
