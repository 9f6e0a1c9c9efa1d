#include "platform/sdl/sdl_speaker.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/numbered_file.h"

namespace {

// The device takes this many samples at a time (10.7 ms); a note waits for the
// next take, besides what is queued before it.
constexpr int kDeviceBufferSamples = 512;
// After a sound, silence is added a piece at a time while less than one device
// buffer is queued: a buffer taken from a shorter queue is padded with zeros,
// a gap in a tail still dying away. All of it plays before a note typed during
// the tail, so the pieces are short, and the next is added within kFeedMs, well
// before the device takes another buffer.
constexpr double kFillBelowSeconds = static_cast<double>(kDeviceBufferSamples) / kPcmSamplesPerSecond;
constexpr int kFillMs = 5;
constexpr int kFeedMs = 5;
static_assert(2 * kFeedMs < 1000.0 * kFillBelowSeconds);
// Silence played after the last sound: lets the resampler and the DC blocker
// settle, so the sound ends without a click.
constexpr int kTailMs = 250;
constexpr double kBacklogSeconds = 2.0;
constexpr size_t kFillLevels = static_cast<size_t>(kSpeakerLevelsPerSecond) * kFillMs / 1000;
// A device silent this long is closed; the next sound opens it again.
constexpr auto kCloseAfterSilence = std::chrono::seconds(2);
// A chord waiting for the queue to drain to its margin must not wait for silence too.
static_assert(kFillBelowSeconds + kFillMs / 1000.0 < WindowSpeaker::kChordMarginSeconds);

}  // namespace

WindowSpeaker::~WindowSpeaker() {
  StopCapture();
  // Finish reports a failed --midi-out; here it can only be told.
  for (MidiRecording* midi : {&midi_out_, &midi_capture_}) {
    if (!midi->writer) continue;
    try {
      midi->writer->Close();
    } catch (const std::runtime_error& error) {
      std::cerr << "plinkart: " << error.what() << "\n";
    }
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void WindowSpeaker::OpenDevice() {
  if (device_tried_) return;
  device_tried_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kPcmSamplesPerSecond;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  SDL_AudioSpec obtained{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    if (!device_missing_reported_)
      std::cerr << "plinkart: no sound device (" << SDL_GetError() << "); running silent\n";
    device_missing_reported_ = true;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void WindowSpeaker::Emit(size_t level_count) {
  timeline_levels_ += static_cast<int64_t>(level_count);
  const std::vector<int16_t> pcm = sound_.TakePcm();
  if (capture_) {
    try {
      capture_->Write(pcm);
    } catch (const std::runtime_error& error) {
      std::cerr << "plinkart: " << error.what() << "; sound capture stopped\n";
      capture_.reset();
    }
  }
  if (device_ != 0) {
    // A device that does not play what it is given must not pile sound up without end.
    if (QueuedSeconds() > kBacklogSeconds) SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
  } else {
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(level_count) / kSpeakerLevelsPerSecond));
    silent_end_ = std::max(silent_end_, Clock::now()) + length;
  }
}

void WindowSpeaker::Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes) {
  OpenDevice();
  for (const MidiRecording* midi : {&midi_out_, &midi_capture_})
    if (midi->writer)
      midi->writer->Chord(midi_notes, timeline_levels_ - midi->start_level, static_cast<int64_t>(levels.size()));
  sound_.AddLevels(levels.data(), levels.size());
  Emit(levels.size());
  tail_ms_ = kTailMs;
}

void WindowSpeaker::Tone(int frequency_hz, int duration_ms) {
  OpenDevice();
  const size_t level_count = static_cast<size_t>(duration_ms) * kSpeakerLevelsPerSecond / 1000;
  sound_.AddTone(frequency_hz, level_count);
  Emit(level_count);
  tail_ms_ = kTailMs;
}

double WindowSpeaker::QueuedSeconds() const {
  if (device_ != 0)
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(int16_t) / kPcmSamplesPerSecond;
  return std::max(0.0, std::chrono::duration<double>(silent_end_ - Clock::now()).count());
}

void WindowSpeaker::KeepTimeLine() {
  // A capture's time line goes on in silence, so that its pauses are kept.
  const bool capturing = capture_ || midi_out_.writer || midi_capture_.writer;
  if (device_ == 0 && !capturing) return;
  while ((tail_ms_ > 0 || capturing) && QueuedSeconds() < kFillBelowSeconds) {
    sound_.AddSilence(kFillLevels);
    Emit(kFillLevels);
    tail_ms_ -= kFillMs;
  }
  if (device_ == 0 || capture_ || tail_ms_ > 0 || QueuedSeconds() > 0) {
    silent_since_ = Clock::now();
  } else if (Clock::now() - silent_since_ >= kCloseAfterSilence) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    device_tried_ = false;
  }
}

std::chrono::milliseconds WindowSpeaker::NextTimeLineWork() const {
  if (tail_ms_ > 0 || capture_) return std::chrono::milliseconds(kFeedMs);
  if (device_ != 0) return std::chrono::milliseconds(250);  // to close it in time
  return std::chrono::hours(1);
}

// Finishes the capture and puts it in place; a failure is told in one line.
void WindowSpeaker::StopCapture() {
  if (!capture_) return;
  const std::unique_ptr<WavWriter> capture = std::move(capture_);
  try {
    capture->Close();
    std::cerr << "plinkart: sound capture stopped\n";
  } catch (const std::runtime_error& error) {
    std::cerr << "plinkart: " << error.what() << "\n";
  }
}

void WindowSpeaker::ToggleCapture() {
  if (capture_) return StopCapture();
  const std::string path = FreeNumberedFile("wav");
  if (path.empty()) return;
  try {
    capture_ = std::make_unique<WavWriter>(path);
    std::cerr << "plinkart: capturing the sound into " << path << "\n";
  } catch (const std::runtime_error& error) {
    std::cerr << "plinkart: " << error.what() << "\n";
  }
}

void WindowSpeaker::StartMidiOut(const std::string& path) {
  midi_out_ = {std::make_unique<MidiWriter>(path), timeline_levels_};
}

void WindowSpeaker::FinishMidiOut() {
  if (!midi_out_.writer) return;
  const std::unique_ptr<MidiWriter> writer = std::move(midi_out_.writer);
  writer->Close();
}

void WindowSpeaker::ToggleMidiCapture() {
  try {
    if (midi_capture_.writer) {
      const std::unique_ptr<MidiWriter> writer = std::move(midi_capture_.writer);
      writer->Close();
      std::cerr << "plinkart: MIDI capture stopped\n";
      return;
    }
    const std::string path = FreeNumberedFile("mid");
    if (path.empty()) return;
    midi_capture_ = {std::make_unique<MidiWriter>(path), timeline_levels_};
    std::cerr << "plinkart: capturing the chords into " << path << "\n";
  } catch (const std::runtime_error& error) {
    std::cerr << "plinkart: " << error.what() << "\n";
  }
}
