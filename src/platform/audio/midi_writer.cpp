/*
 * Collects note-on and note-off events as chords are reported in speaker levels, then writes them
 * on Close as a single-track Standard MIDI File through PendingFile. Chord starts and lengths are
 * each rounded to whole ticks of five levels. Voice v goes to channel v, and voices past 16 are
 * dropped. Close does its work once only, whether it is called directly or from the destructor,
 * which swallows its error.
 */
#include "platform/audio/midi_writer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/files/pending_file.h"

namespace {

constexpr uint8_t kNoteOn = 0x90, kNoteOff = 0x80, kProgramChange = 0xC0;
constexpr uint8_t kVelocity = 96;
constexpr uint8_t kSquareLead = 80;  // General MIDI program 81, "Lead 1 (square)"
constexpr int kChannels = 16;

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// A variable-length quantity: seven bits a byte, the highest first.
void PutLength(std::string& out, uint64_t value) {
  // Example: 200 is written as 0x81 0x48. The lowest seven bits come last, and only the later
  // bytes lack the continuation bit.
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += bytes;
}

void PutEvent(std::string& track, uint64_t delta, std::initializer_list<uint8_t> bytes) {
  PutLength(track, delta);
  for (uint8_t b : bytes) track += static_cast<char>(b);
}

}  // namespace

MidiWriter::MidiWriter(const std::string& path) : path_(path) { PendingFile trial(path); }

MidiWriter::~MidiWriter() {
  try {
    Close();
  } catch (const std::runtime_error&) {
    // Only a Close that was called can report; main calls it.
  }
}

void MidiWriter::Chord(const std::vector<int>& notes, int64_t start_level, int64_t level_count) {
  // Start and length are rounded separately, to the nearest tick. Start level 7 gives tick (7+2)/5
  // = 1, and 12 levels add (12+2)/5 = 2, so the chord ends at tick 3.
  const int64_t start = (start_level + kLevelsPerTick / 2) / kLevelsPerTick;
  const int64_t end = start + (level_count + kLevelsPerTick / 2) / kLevelsPerTick;
  // A chord shorter than three levels rounds to no ticks and adds no events.
  if (end == start) return;
  for (size_t voice = 0; voice < notes.size() && voice < kChannels; ++voice) {
    if (notes[voice] <= 0) continue;
    // MIDI note numbers stop at 127.
    const auto note = static_cast<uint8_t>(std::min(notes[voice], 127));
    const auto channel = static_cast<uint8_t>(voice);
    events_.push_back({start, true, channel, note});
    events_.push_back({end, false, channel, note});
  }
}

void MidiWriter::Close() {
  if (!open_) return;
  open_ = false;
  // A note that ends where the next begins is let go first.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on; });

  std::string track;
  const uint32_t tempo = kMicrosecondsPerQuarter;
  // Tempo meta event: three bytes of microseconds per quarter note, highest first.
  PutEvent(track, 0, {0xFF, 0x51, 3, uint8_t(tempo >> 16), uint8_t(tempo >> 8 & 0xFF), uint8_t(tempo & 0xFF)});
  const std::string name = "Plinkart";
  // The name's length goes in a single byte, which is a valid length only while the name is
  // shorter than 128 bytes.
  PutEvent(track, 0, {0xFF, 0x03, uint8_t(name.size())});
  track += name;
  uint8_t channels = 0;
  // Each channel up to the highest one used gets the square-lead program.
  for (const Event& event : events_) channels = std::max<uint8_t>(channels, event.channel + 1);
  for (uint8_t channel = 0; channel < channels; ++channel)
    PutEvent(track, 0, {uint8_t(kProgramChange | channel), kSquareLead});
  int64_t tick = 0;
  for (const Event& event : events_) {
    // Deltas are taken from the previous event and never go negative after the sort. Note-offs
    // carry velocity 0.
    PutEvent(track, uint64_t(event.tick - tick),
             {uint8_t((event.on ? kNoteOn : kNoteOff) | event.channel), event.note, event.on ? kVelocity : uint8_t(0)});
    tick = event.tick;
  }
  // End-of-track meta event.
  PutEvent(track, 0, {0xFF, 0x2F, 0});

  std::string file = "MThd";
  Put32(file, 6);
  Put16(file, 0);  // format 0: one track
  Put16(file, 1);
  Put16(file, kTicksPerQuarter);
  file += "MTrk";
  // The chunk length counts the track bytes only, not the "MTrk" tag.
  Put32(file, static_cast<uint32_t>(track.size()));
  file += track;

  // The file is written whole only here, so a failed Close leaves no partial file of this
  // writer's.
  PendingFile::WriteWhole(path_, file);
}
