// The computer's sound device as the window's speaker plays on it: opened at
// the first sound, queued 48 kHz mono PCM, closed when the speaker has rested,
// so that an idle program has no audio thread waking up.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class SoundDevice {
 public:
  // The device takes this many samples at a time (10.7 ms); a note waits for
  // the next take, besides what is queued before it.
  static constexpr int kBufferSamples = 512;

  SoundDevice() = default;
  ~SoundDevice() { Close(); }
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the device unless it is open or could not be opened before (said once).
  void Open();
  void Close();
  // Seconds queued and not yet played; negative when no device is open.
  double QueuedSeconds() const;
  void Queue(const std::vector<int16_t>& pcm);

 private:
  SDL_AudioDeviceID device_ = 0;
  bool missing_ = false;  // it could not be opened
};
