// Runs pieces of the program on the headless platform, as a test's machine.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/audio/speaker_sound.h"
#include "platform/headless/headless_platform.h"
#include "platform/machine.h"

inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFileText(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the test in a new empty current folder (the program keeps its drawing
// folder and files below the current one); puts the old one back and removes it.
struct ScratchFolder {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path path;

  ScratchFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::temp_directory_path() / ("plinkart-test-" + std::to_string(getpid()) + "-" +
                                                     (info ? info->name() : "run") + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(old);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Lines ended CR LF, as the program writes its text files.
inline std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A fresh program on a headless machine fed with a key script.
struct HeadlessMachine {
  explicit HeadlessMachine(const std::string& keys = "", HeadlessOptions options = {})
      : platform(WithScript(keys, std::move(options))) {
    ResetProgramState();
    UsePlatform(&platform);
    platform.AttachScreen(&Gfx());
  }
  ~HeadlessMachine() { Gfx().CloseGraph(); }

  static HeadlessOptions WithScript(const std::string& keys, HeadlessOptions options) {
    options.script = ParseKeyScript(keys);
    return options;
  }

  HeadlessPlatform platform;
};

// A headless machine that records what the speaker plays into a WAV file.
struct RecordingMachine {
  std::string path = ::testing::TempDir() + "recording-" + std::to_string(getpid()) + ".wav";
  HeadlessMachine machine;

  explicit RecordingMachine(const std::string& keys = "") : machine(keys, Options()) {}

  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.audio_out_path = path;
    return options;
  }

  ~RecordingMachine() { std::remove(path.c_str()); }

  std::vector<int16_t> Recording() {
    machine.platform.Finish();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames));
    sf_read_short(file, pcm.data(), info.frames);
    sf_close(file);
    return pcm;
  }
};

// Root mean square of a stretch of the PCM.
inline double Loudness(const std::vector<int16_t>& pcm, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
  return std::sqrt(sum / double(to - from));
}

// How strongly one frequency sounds in a stretch of the PCM.
inline double Strength(const std::vector<int16_t>& pcm, size_t from, size_t to, double hz) {
  const double pi = std::acos(-1.0);
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double phase = 2 * pi * hz * double(i) / kPcmSamplesPerSecond;
    re += pcm[i] * std::cos(phase);
    im += pcm[i] * std::sin(phase);
  }
  return std::hypot(re, im) / double(to - from);
}

inline int RisingZeroCrossings(const std::vector<int16_t>& pcm) {
  int count = 0;
  for (size_t i = 1; i < pcm.size(); ++i) count += pcm[i - 1] < 0 && pcm[i] >= 0;
  return count;
}
