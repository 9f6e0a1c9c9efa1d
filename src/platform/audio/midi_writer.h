// The notes the speaker sounded, as a Standard MIDI File (format 0, one track).
// One MIDI tick is one speaker-loop iteration (5 speaker levels), so chord
// lengths, which are whole iterations, are kept exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MidiWriter {
 public:
  // 120 beats a minute (500,000 us a quarter note) at 20,080 ticks a quarter:
  // a tick lasts 1/40,160 s, one iteration of the speaker loop.
  static constexpr int kTicksPerQuarter = 20080;
  static constexpr int kMicrosecondsPerQuarter = 500000;
  static constexpr int kLevelsPerTick = 5;

  // Tries a file beside path at once, so that a place that cannot be written
  // is known at the start; throws std::runtime_error naming the path and the
  // reason. The file itself appears whole at Close.
  explicit MidiWriter(const std::string& path);
  ~MidiWriter();
  MidiWriter(const MidiWriter&) = delete;
  MidiWriter& operator=(const MidiWriter&) = delete;

  // Voice v sounds MIDI note notes[v] (0: silent) on channel v, from
  // start_level for level_count speaker levels of the time line.
  void Chord(const std::vector<int>& notes, int64_t start_level, int64_t level_count);
  // Writes the file; throws std::runtime_error naming the path and the reason.
  // Later calls do nothing.
  void Close();

 private:
  struct Event {
    int64_t tick;
    bool on;
    uint8_t channel, note;
  };
  std::string path_;
  std::vector<Event> events_;
  bool open_ = true;
};
