/*
 * Opens SDL's default audio device on demand for 16-bit mono at the PCM rate, queues sample blocks
 * to it and closes it on request. A failed open is remembered, so later calls stay silent and do
 * not retry.
 */
#include "platform/window/sdl_speaker.h"

#include <iostream>

#include "platform/audio/speaker_sound.h"

namespace {

// A device that does not play what it is given must not pile sound up without end.
constexpr double kBacklogSeconds = 2.0;

}  // namespace

void SoundDevice::Open() {
  // Once missing_ is set it is never cleared, so the error line is printed only once.
  if (device_ != 0 || missing_) return;
  SDL_AudioSpec wanted{};
  wanted.freq = kPcmSamplesPerSecond;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  SDL_AudioSpec obtained{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::cerr << "plinkart: no sound device (" << SDL_GetError() << "); running silent\n";
    missing_ = true;
    return;
  }
  // SDL opens devices paused; unpausing lets queued samples play.
  SDL_PauseAudioDevice(device_, 0);
}

void SoundDevice::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

double SoundDevice::QueuedSeconds() const {
  if (device_ == 0) return -1;
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(int16_t) / kPcmSamplesPerSecond;
}

void SoundDevice::Queue(const std::vector<int16_t>& pcm) {
  if (device_ == 0) return;
  // Over two seconds waiting: everything queued is dropped and playing starts afresh with this
  // block.
  if (QueuedSeconds() > kBacklogSeconds) SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
}
