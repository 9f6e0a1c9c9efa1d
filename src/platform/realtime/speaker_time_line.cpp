#include "platform/realtime/speaker_time_line.h"

#include <algorithm>
#include <stdexcept>

#include "platform/media/video_capture.h"
#include "platform/platform.h"
#include "platform/realtime/real_time_host.h"
#include "platform/text_sink.h"

namespace {

// Silence after a sound is added a piece this long at a time, while less than
// the host's fill_below_seconds is queued: all of it plays before a note
// typed during the tail, so the pieces are short.
constexpr int kFillMs = 5;
constexpr size_t kFillLevels = static_cast<size_t>(kSpeakerLevelsPerSecond) * kFillMs / 1000;
// Silence played after the last sound: lets the resampler and the DC blocker
// settle, so the sound ends without a click.
constexpr int kTailMs = 250;
// A device silent this long may rest; the next sound wakes it.
constexpr double kRestAfterMs = 2000;

}  // namespace

SpeakerTimeLine::SpeakerTimeLine(RealTimeHost& host) : host_(host) {}

SpeakerTimeLine::~SpeakerTimeLine() {
  StopCapture();
  // Finish reports a failed --midi-out; here it can only be told.
  for (MidiRecording* midi : {&midi_out_, &midi_capture_}) {
    if (!midi->writer) continue;
    try {
      midi->writer->Close();
    } catch (const std::runtime_error& error) { Complain(error.what()); }
  }
}

void SpeakerTimeLine::Emit(size_t level_count) {
  timeline_levels_ += static_cast<int64_t>(level_count);
  const std::vector<int16_t> pcm = sound_->TakePcm();
  if (capture_) {
    try {
      capture_->Write(pcm);
    } catch (const std::runtime_error& error) {
      Complain(std::string(error.what()) + "; sound capture stopped");
      capture_.reset();
    }
  }
  if (listener_) listener_->Sound(pcm);
  if (host_.QueuedSeconds() >= 0) {
    host_.QueueSound(muted_ ? std::vector<int16_t>(pcm.size(), 0) : pcm);
  } else {
    const double length_ms = 1000.0 * static_cast<double>(level_count) / kSpeakerLevelsPerSecond;
    silent_end_ms_ = std::max(silent_end_ms_, host_.NowMs()) + length_ms;
  }
}

// A sound that starts once the last one has died away (its tail played out,
// no capture running) starts a fresh time line: the filters are at rest either
// way, and every such sound then comes out sample for sample as the same sound
// does at the start of a run. The page's sound can then be checked against the
// headless program's.
void SpeakerTimeLine::StartSound() {
  host_.OpenSound();
  if (tail_ms_ <= 0 && !capture_ && !listener_) sound_ = std::make_unique<SpeakerSound>();
  tail_ms_ = kTailMs;
}

void SpeakerTimeLine::Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes) {
  for (const MidiRecording* midi : {&midi_out_, &midi_capture_})
    if (midi->writer)
      midi->writer->Chord(midi_notes, timeline_levels_ - midi->start_level, static_cast<int64_t>(levels.size()));
  StartSound();
  sound_->AddLevels(levels.data(), levels.size());
  Emit(levels.size());
}

void SpeakerTimeLine::Tone(int frequency_hz, int duration_ms) {
  const size_t level_count = static_cast<size_t>(duration_ms) * kSpeakerLevelsPerSecond / 1000;
  StartSound();
  sound_->AddTone(frequency_hz, level_count);
  Emit(level_count);
}

double SpeakerTimeLine::QueuedSeconds() {
  const double queued = host_.QueuedSeconds();
  if (queued >= 0) return queued;
  return std::max(0.0, (silent_end_ms_ - host_.NowMs()) / 1000.0);
}

void SpeakerTimeLine::KeepTimeLine() {
  // A capture's time line goes on in silence, so that its pauses are kept.
  const bool capturing = capture_ || listener_ || midi_out_.writer || midi_capture_.writer;
  while ((tail_ms_ > 0 || capturing) && QueuedSeconds() < host_.Settings().fill_below_seconds) {
    sound_->AddSilence(kFillLevels);
    Emit(kFillLevels);
    tail_ms_ -= kFillMs;
  }
  const double now = host_.NowMs();
  const double queued = host_.QueuedSeconds();
  if (queued != 0 || capture_ || listener_ || tail_ms_ > 0) quiet_since_ms_ = now;
  else if (now - quiet_since_ms_ >= kRestAfterMs) host_.RestSound();
}

int SpeakerTimeLine::NextTimeLineWorkMs() const {
  if (tail_ms_ > 0 || capture_ || listener_ || midi_out_.writer || midi_capture_.writer) return kFillMs;
  return 250;  // to let the device rest in time
}

// Finishes the capture and hands it over; a failure is told in one line.
void SpeakerTimeLine::StopCapture() {
  if (!capture_) return;
  const std::unique_ptr<WavWriter> capture = std::move(capture_);
  try {
    capture->Close();
    Complain("sound capture stopped");
    host_.CaptureWritten(capture_path_, "audio/wav");
  } catch (const std::runtime_error& error) { Complain(error.what()); }
}

void SpeakerTimeLine::ListenPcm(VideoCapture* capture) { listener_ = capture; }

void SpeakerTimeLine::ToggleCapture() {
  if (capture_) return StopCapture();
  const std::string path = host_.CapturePath("wav");
  if (path.empty()) return;
  try {
    capture_ = std::make_unique<WavWriter>(path);
    capture_path_ = path;
    Complain("capturing the sound into " + path);
  } catch (const std::runtime_error& error) { Complain(error.what()); }
}

void SpeakerTimeLine::ToggleMidiCapture() {
  try {
    if (midi_capture_.writer) {
      const std::unique_ptr<MidiWriter> writer = std::move(midi_capture_.writer);
      writer->Close();
      Complain("MIDI capture stopped");
      host_.CaptureWritten(midi_capture_.path, "audio/midi");
      return;
    }
    const std::string path = host_.CapturePath("mid");
    if (path.empty()) return;
    midi_capture_ = {std::make_unique<MidiWriter>(path), timeline_levels_, path};
    Complain("capturing the chords into " + path);
  } catch (const std::runtime_error& error) { Complain(error.what()); }
}

void SpeakerTimeLine::StartMidiOut(const std::string& path) {
  midi_out_ = {std::make_unique<MidiWriter>(path), timeline_levels_, path};
}

void SpeakerTimeLine::FinishMidiOut() {
  if (!midi_out_.writer) return;
  const std::unique_ptr<MidiWriter> writer = std::move(midi_out_.writer);
  writer->Close();
}
