// Turns what the emulated PC speaker is given (port levels, the timer tone,
// silence) into 48 kHz PCM without adding aliasing, on one continuous time line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kPcmSamplesPerSecond = 48000;

// The output passes a DC blocker, y[n] = x[n] - x[n-1] + kDcBlockerPole * y[n-1]:
// its corner near 7.6 Hz lies far below the lowest note (27 Hz).
constexpr double kDcBlockerPole = 0.999;

// Samples of output that level_count speaker levels make, rounded: the length
// of the PCM once everything added has been flushed.
int64_t PcmSamplesForLevels(int64_t level_count);

// Streaming: every call carries on the same time line, and the PCM follows the
// levels about 0.4 ms behind (the filter looks that far ahead) until Flush.
class SpeakerSound {
 public:
  SpeakerSound();
  ~SpeakerSound();
  SpeakerSound(const SpeakerSound&) = delete;
  SpeakerSound& operator=(const SpeakerSound&) = delete;

  // Speaker levels (0 or 1) at kSpeakerLevelsPerSecond.
  void AddLevels(const uint8_t* levels, size_t count);
  // The timer-driven tone generator sounding for level_count level periods.
  // Consecutive calls with the same frequency continue one tone.
  void AddTone(int frequency_hz, size_t level_count);
  // The speaker off for level_count level periods.
  void AddSilence(size_t level_count);
  // Makes the PCM up to the present, taking the speaker as off from here on:
  // PcmSamplesForLevels(all levels added) samples in all. Exact when silence
  // follows; sound that follows at once loses only the onset's pre-ringing.
  void Flush();
  // Drops the PCM not yet taken and the ringing of what was added (the speaker
  // silenced at once). The time line goes on.
  void Drop();
  // PCM made since the last call.
  std::vector<int16_t> TakePcm();
  // Makes the filter's tables, which the first sound otherwise makes (about
  // 1.3 MB, a few milliseconds); cheap once they are made.
  static void MakeTables();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A mono 16-bit WAV file at kPcmSamplesPerSecond, written beside its place
// and put there by Close (or by going out of scope). Made with libsndfile
// (wav_writer.cpp), and in the page's build, which has none, by
// page/stand_in_wav_writer.cpp (cmake/web.cmake, PAGE_STANDS_IN_FOR). A write that fails
// removes what was written; Write and Close throw std::runtime_error then.
class WavWriter {
 public:
  explicit WavWriter(const std::string& path);  // throws std::runtime_error when it cannot be created
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  void Write(const std::vector<int16_t>& pcm);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
