// The program built for node (plinkart_node.js, web.cmake) runs headless only:
// it has no window to open, nor its MIDI port.
#include <sys/stat.h>

#include <stdexcept>

#include "platform/midi/rtmidi_port.h"
#include "platform/sdl/window_platform.h"

namespace {

// emscripten's file system starts with a mask of 0777, which would make every
// file the program writes unreadable; a shell's usual mask is set before main.
const mode_t kUsualMask = umask(022);

}  // namespace

std::unique_ptr<Platform> MakeWindowPlatform(const WindowOptions&) {
  static_cast<void>(kUsualMask);
  throw std::runtime_error("no window in this build: run it with --headless");
}

std::unique_ptr<MidiPort> OpenRtMidiPort(bool) { return nullptr; }
