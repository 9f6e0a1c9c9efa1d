// The emulated speaker of a real-time machine: everything it does is rendered
// to PCM on one time line and queued on the host's sound device; the caller
// waits on QueuedSeconds() to keep the program at the sound's pace. Without
// sound (no device, or the browser has not allowed it yet) the same time line
// is kept against the clock, in silence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_writer.h"
#include "platform/audio/speaker_sound.h"

class RealTimeHost;
class VideoCapture;

class SpeakerTimeLine {
 public:
  explicit SpeakerTimeLine(RealTimeHost& host);
  ~SpeakerTimeLine();
  SpeakerTimeLine(const SpeakerTimeLine&) = delete;
  SpeakerTimeLine& operator=(const SpeakerTimeLine&) = delete;

  // midi_notes: what the levels sound, for a MIDI capture (see Platform::SoundingNotes).
  void Levels(const std::vector<uint8_t>& levels, const std::vector<int>& midi_notes);
  void Tone(int frequency_hz, int duration_ms);
  // A muted speaker queues silence in place of its sound: the time line
  // and every recording of it go on as they were.
  void SetMuted(bool muted) { muted_ = muted; }
  // Sound queued and not yet heard.
  double QueuedSeconds();
  // Keeps the time line going with silence after a sound (so that its tail
  // dies away whole) and for as long as a capture runs; lets the device rest
  // after a while of silence. Call it at least every NextTimeLineWorkMs().
  void KeepTimeLine();
  int NextTimeLineWorkMs() const;
  // Ctrl-F6: starts writing everything the speaker plays into a WAV file, or finishes it.
  void ToggleCapture();
  // Every piece of PCM from now on goes to a video capture as well (none: no
  // more), and the time line goes on in silence meanwhile, as for a capture.
  void ListenPcm(VideoCapture* capture);
  // Ctrl-F7: the same for the chords, into a MIDI file.
  void ToggleMidiCapture();
  // Every chord from now on into a MIDI file, until FinishMidiOut; throws
  // std::runtime_error when the file cannot be created.
  void StartMidiOut(const std::string& path);
  // Writes that file; throws std::runtime_error when it cannot.
  void FinishMidiOut();

 private:
  void Emit(size_t level_count);
  void StartSound();
  void StopCapture();

  RealTimeHost& host_;
  std::unique_ptr<SpeakerSound> sound_ = std::make_unique<SpeakerSound>();
  double silent_end_ms_ = 0;   // without sound: when the rendered sound ends
  double quiet_since_ms_ = 0;  // nothing has been heard since then
  bool muted_ = false;
  int tail_ms_ = 0;              // silence still to add after the last sound
  int64_t timeline_levels_ = 0;  // levels rendered since the start
  std::unique_ptr<WavWriter> capture_;
  VideoCapture* listener_ = nullptr;
  std::string capture_path_;
  struct MidiRecording {
    std::unique_ptr<MidiWriter> writer;
    int64_t start_level = 0;
    std::string path;
  };
  MidiRecording midi_out_, midi_capture_;
};
