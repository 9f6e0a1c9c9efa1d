// Any configuration file starts the program with every table entry in range,
// and what the program saves from it reads back to the same settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/configuration.h"
#include "app/startup.h"
#include "grid/song_grid.h"
#include "platform/headless/headless_platform.h"
#include "platform/machine.h"
#include "platform/raster/raster.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {

std::filesystem::path scratch;

// The reader looks for its file in the current folder; give it one of its own.
void EnterScratchFolder() {
  if (!scratch.empty()) return;
  char folder[] = "/tmp/plinkart-configuration-fuzz.XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  scratch = folder;
  std::atexit([] { std::filesystem::remove_all(scratch); });
  std::cerr.rdbuf(nullptr);  // one warning per bad line would drown the fuzzer's report
}

void StartUp() {
  // The program reads its configuration on a machine; the headless one has no
  // live MIDI of its own, so the lines after the tables come back as read.
  static HeadlessPlatform machine{HeadlessOptions{}};
  UsePlatform(&machine);
  ResetProgramState();
  InitToolkit(Program.ProgramId);
  LoadConfiguration();
  LoadToolkitSettings();
}

struct Snapshot {
  decltype(Grid.OctaveFillTable) fills;
  decltype(Grid.NoteColourTable) colours;
  bool speech, sound;
  bool operator==(const Snapshot& other) const {
    return fills == other.fills && colours == other.colours && speech == other.speech && sound == other.sound;
  }
};

Snapshot Current() { return {Grid.OctaveFillTable, Grid.NoteColourTable, Toolkit.SpeechOn, Toolkit.SoundOn}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  std::ofstream("plinka.cfg", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  StartUp();
  for (uint8_t fill : Grid.OctaveFillTable)
    if (fill >= raster::kPatternCount) __builtin_trap();
  for (uint8_t colour : Grid.NoteColourTable)
    if (colour > 15) __builtin_trap();
  const Snapshot loaded = Current();
  SaveConfiguration();
  StartUp();
  if (!(Current() == loaded)) __builtin_trap();
  return 0;
}
