// The emulated speaker on the computer's sound device. Everything the speaker
// does is rendered to PCM on one time line and queued on the device; the
// caller waits on QueuedSeconds() to keep the program at the sound's pace.
// Without a device the same time line is kept against the clock, in silence.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/midi_writer.h"
#include "platform/audio/speaker_sound.h"

class WindowSpeaker {
 public:
  // A chord returns once its sound is queued down to this, so that the next
  // chord follows without a gap.
  static constexpr double kChordMarginSeconds = 0.025;

  WindowSpeaker() = default;
  ~WindowSpeaker();
  WindowSpeaker(const WindowSpeaker&) = delete;
  WindowSpeaker& operator=(const WindowSpeaker&) = delete;

  // midi_notes: what the levels sound, for a MIDI capture (see Platform::SoundingNotes).
  void Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes);
  void Tone(int frequency_hz, int duration_ms);
  // Sound queued and not yet heard.
  double QueuedSeconds() const;
  // Keeps the time line going with silence after a sound (so that its end is
  // heard whole) and for as long as a capture runs; closes the sound device
  // after a while of silence, so that an idle program has no audio thread
  // waking up. Call it often, at least every NextTimeLineWork().
  void KeepTimeLine();
  // How soon KeepTimeLine has work to do (a large value when none).
  std::chrono::milliseconds NextTimeLineWork() const;
  // Starts or stops writing everything the speaker plays into plinkart-NNN.wav.
  void ToggleCapture();
  // Every chord from now on into a MIDI file, until FinishMidiOut; throws
  // std::runtime_error when the file cannot be created.
  void StartMidiOut(const std::string& path);
  // Writes that file; throws std::runtime_error when it cannot.
  void FinishMidiOut();
  // Starts or stops a MIDI capture of the chords into plinkart-NNN.mid, beside
  // the MIDI file of the whole run, if any.
  void ToggleMidiCapture();

 private:
  using Clock = std::chrono::steady_clock;
  void OpenDevice();
  void Emit(size_t level_count);
  void StopCapture();

  SpeakerSound sound_;
  SDL_AudioDeviceID device_ = 0;
  bool device_tried_ = false;
  bool device_missing_reported_ = false;
  Clock::time_point silent_since_;  // the device has had nothing to play since then
  Clock::time_point silent_end_;  // without a device: when the rendered sound ends
  int tail_ms_ = 0;               // silence still to add after the last sound
  std::unique_ptr<WavWriter> capture_;
  int64_t timeline_levels_ = 0;  // levels rendered since the start
  struct MidiRecording {
    std::unique_ptr<MidiWriter> writer;
    int64_t start_level = 0;
  };
  MidiRecording midi_out_, midi_capture_;
};
