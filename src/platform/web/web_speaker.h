// The emulated speaker in a web page: everything it does is rendered to PCM
// on one time line and handed to the page's AudioWorklet; the caller waits on
// QueuedSeconds() to keep the program at the sound's pace. While the page has
// no sound (the browser has none, or the user has not yet pressed a key) the
// same time line is kept against the clock, in silence.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/midi_writer.h"
#include "platform/audio/speaker_sound.h"

class WebSpeaker {
 public:
  // A chord returns once its sound is queued down to this, so that the next
  // chord follows without a gap (the page hands the worklet a block at a time).
  static constexpr double kChordMarginSeconds = 0.040;

  // midi_notes: what the levels sound, for a MIDI capture (see Platform::SoundingNotes).
  void Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes);
  void Tone(int frequency_hz, int duration_ms);
  // Sound handed to the page and not yet heard.
  double QueuedSeconds() const;
  // Keeps the time line going with silence after a sound (so that its tail
  // dies away whole) and while a capture runs. Call it at least every
  // NextTimeLineWorkMs().
  void KeepTimeLine();
  int NextTimeLineWorkMs() const;
  // Ctrl-F6 and Ctrl-F7: start a capture, or stop it and download the file.
  void ToggleCapture();
  void ToggleMidiCapture();

 private:
  void Emit(size_t level_count);
  // Called before each sound: see the .cpp.
  void StartSound();

  std::unique_ptr<SpeakerSound> sound_ = std::make_unique<SpeakerSound>();
  double silent_end_ms_ = 0;  // without sound in the page: when the rendered sound ends
  int tail_ms_ = 0;           // silence still to add after the last sound
  int64_t timeline_levels_ = 0;  // levels rendered since the start
  std::unique_ptr<WavWriter> capture_;
  std::unique_ptr<MidiWriter> midi_capture_;
  int64_t midi_start_level_ = 0;
};
