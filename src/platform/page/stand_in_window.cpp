// The program built for node (plinkart_node.js, web.cmake) runs headless only:
// it has no window to open, nor its MIDI port.
#include <stdexcept>

#include "platform/midi/rtmidi_port.h"
#include "platform/window/window_platform.h"

std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions&) {
  throw std::runtime_error("no window in this build: run it with --headless");
}

std::unique_ptr<MidiPort> OpenMidiPort(bool) { return nullptr; }
