#include "platform/web/web_speaker.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/web/page_bridge.h"

namespace {

// Silence is added after a sound a piece at a time while less than this is
// queued, so that the worklet never runs dry inside a dying tail, and all of
// it plays before a note typed during the tail.
constexpr double kFillBelowSeconds = 0.020;
constexpr int kFillMs = 5;
// Silence played after the last sound: lets the resampler and the DC blocker
// settle, so the sound ends without a click.
constexpr int kTailMs = 250;
constexpr size_t kFillLevels = static_cast<size_t>(kSpeakerLevelsPerSecond) * kFillMs / 1000;
static_assert(kFillBelowSeconds + kFillMs / 1000.0 < WebSpeaker::kChordMarginSeconds);

const char* const kCapturePath = "/tmp/plinkart-capture.wav";
const char* const kMidiCapturePath = "/tmp/plinkart-capture.mid";

}  // namespace

void WebSpeaker::Emit(size_t level_count) {
  timeline_levels_ += static_cast<int64_t>(level_count);
  const std::vector<int16_t> pcm = sound_->TakePcm();
  if (capture_) capture_->Write(pcm);
  if (page::SoundQueuedSeconds() >= 0) {
    page::PlaySound(pcm);
  } else {
    const double length_ms = 1000.0 * static_cast<double>(level_count) / kSpeakerLevelsPerSecond;
    silent_end_ms_ = std::max(silent_end_ms_, page::NowMs()) + length_ms;
  }
}

// A sound that starts once the last one has died away (its tail played out,
// no capture running) starts a fresh time line: the filters are at rest either
// way, and every such sound then comes out sample for sample as the same sound
// does at the start of a run. The page's sound can then be checked against the
// headless program's.
void WebSpeaker::StartSound() {
  if (tail_ms_ <= 0 && !capture_ && !midi_capture_) sound_ = std::make_unique<SpeakerSound>();
  tail_ms_ = kTailMs;
}

void WebSpeaker::Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes) {
  if (midi_capture_)
    midi_capture_->Chord(midi_notes, timeline_levels_ - midi_start_level_, static_cast<int64_t>(levels.size()));
  StartSound();
  sound_->AddLevels(levels.data(), levels.size());
  Emit(levels.size());
}

void WebSpeaker::Tone(int frequency_hz, int duration_ms) {
  const size_t level_count = static_cast<size_t>(duration_ms) * kSpeakerLevelsPerSecond / 1000;
  StartSound();
  sound_->AddTone(frequency_hz, level_count);
  Emit(level_count);
}

double WebSpeaker::QueuedSeconds() const {
  const double queued = page::SoundQueuedSeconds();
  if (queued >= 0) return queued;
  return std::max(0.0, (silent_end_ms_ - page::NowMs()) / 1000.0);
}

void WebSpeaker::KeepTimeLine() {
  // A capture's time line goes on in silence, so that its pauses are kept.
  const bool capturing = capture_ || midi_capture_;
  while ((tail_ms_ > 0 || capturing) && QueuedSeconds() < kFillBelowSeconds) {
    sound_->AddSilence(kFillLevels);
    Emit(kFillLevels);
    tail_ms_ -= kFillMs;
  }
}

int WebSpeaker::NextTimeLineWorkMs() const { return tail_ms_ > 0 || capture_ || midi_capture_ ? kFillMs : 1000; }

void WebSpeaker::ToggleCapture() {
  try {
    if (capture_) {
      capture_->Close();
      capture_.reset();
      page::DownloadFile(kCapturePath, "audio/wav");
      return;
    }
    capture_ = std::make_unique<WavWriter>(kCapturePath);
  } catch (const std::runtime_error& error) {
    std::cerr << "plinkart: " << error.what() << "\n";
  }
}

void WebSpeaker::ToggleMidiCapture() {
  try {
    if (midi_capture_) {
      const std::unique_ptr<MidiWriter> writer = std::move(midi_capture_);
      writer->Close();
      page::DownloadFile(kMidiCapturePath, "audio/midi");
      return;
    }
    midi_capture_ = std::make_unique<MidiWriter>(kMidiCapturePath);
    midi_start_level_ = timeline_levels_;
  } catch (const std::runtime_error& error) {
    std::cerr << "plinkart: " << error.what() << "\n";
  }
}
