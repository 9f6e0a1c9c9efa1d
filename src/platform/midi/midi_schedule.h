// The messages of the chords sent to a live MIDI port, each at the time its
// sound is heard. Keeps which notes sound, so that none is left hanging.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TimedMessage {
  double at_ms = 0;
  std::array<uint8_t, 3> bytes{};
};

class MidiSchedule {
 public:
  // Voice v sounds notes[v] (0: silent) from at_ms for length_ms, on channel
  // v + 1 (channel_per_player) or all on channel 1.
  void Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player);
  // The messages due by now_ms, in order. A note sounded by two voices on one
  // channel is sent once, and let go when the last of them ends.
  std::vector<TimedMessage> TakeDue(double now_ms);
  std::optional<double> NextAt() const;
  // Drops what is waiting; a note-off for every note that sounds.
  std::vector<TimedMessage> Release(double now_ms);

 private:
  struct Pending {
    TimedMessage message;
    bool on;
  };
  std::vector<Pending> pending_;  // in the order they are sent
  // Voices sounding each note, by channel * kNotes + note (a table, not a
  // map: the page's program is smaller by the map's code).
  static constexpr size_t kChannels = 16, kNotes = 128;
  std::array<int, kChannels * kNotes> sounding_{};
};

// A note-on with a velocity above 0: its note number. Anything else (a
// note-off, a pedal, SysEx, a message cut short or without its status byte).
std::optional<int> NoteOnOf(const std::vector<uint8_t>& message);
