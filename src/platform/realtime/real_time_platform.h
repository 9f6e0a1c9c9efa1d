// The platform of a machine that runs in real time: the window (window/)
// and the web page (web/). Everything but the machine itself is kept here once: keys
// through the PC key table, the mouse driver and the click hold, the waits and
// the idle wait, the speaker's time line and presenting the rows that changed.
// A host (RealTimeHost, real_time_host.h) is what touches SDL or the browser.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/realtime/real_time_host.h"

class VideoCapture;
class MidiPort;

struct RealTimeOptions {
  AdapterAnswer adapter;
  bool mouse = true;
  std::optional<uint32_t> seed;
  std::string midi_out_path;              // every chord of the run into this MIDI file
  VideoCapture* video_capture = nullptr;  // Ctrl-F8's, kept by the caller; none: the key does nothing
  // The machine's live MIDI port (none: the machine has none), what it is
  // connected to at the start, and whether the command line named each port
  // (the configuration's are taken for the others).
  std::shared_ptr<MidiPort> midi;
  MidiSettings midi_settings;
  bool midi_output_given = false, midi_input_given = false, midi_channels_given = false;
};

std::unique_ptr<Platform> MakeRealTimePlatform(std::unique_ptr<RealTimeHost> host, const RealTimeOptions& options);
