/*
 * Turns five notes into the byte stream the emulated PC writes to the speaker port, then passes
 * the speaker levels and the sounding MIDI notes to the platform. Each voice is a 16-bit phase
 * accumulator advanced by its NoteStepTable step on every loop iteration. Its top bit picks a high
 * or low byte, and the five voices take turns, one byte each, so the speaker's on-time mixes them.
 * Timing.NoteShift raises every note by that many table entries before lookup.
 */
#include "music/speaker_chord.h"

#include <algorithm>

#include "music/calibration.h"
#include "platform/machine.h"

const std::array<uint16_t, 108> NoteStepTable = {
    0,     44,    47,    50,    53,    56,    59,    63,    67,    71,    75,    80,    85,  // 1-12
    89,    95,    101,   107,   113,   119,   127,   134,   142,   151,   160,   169,        // 13-24
    179,   190,   202,   213,   226,   239,   254,   269,   285,   302,   320,   339,        // 25-36
    359,   381,   403,   427,   453,   479,   508,   538,   570,   604,   640,   678,        // 37-48
    718,   761,   806,   854,   905,   959,   1016,  1076,  1140,  1208,  1280,  1356,       // 49-60
    1437,  1522,  1613,  1709,  1810,  1918,  2032,  2153,  2281,  2416,  2560,  2712,       // 61-72
    2874,  3044,  3226,  3418,  3620,  3836,  4064,  4306,  4562,  4832,  5120,  5424,       // 73-84
    5748,  6088,  6452,  6836,  7240,  7672,  8128,  8612,  9124,  9664,  10240, 10848,      // 85-96
    11496, 12176, 12904, 13672, 14480, 15344, 16256, 17224, 18248, 19328, 20488,             // 97-107
};

namespace {
constexpr int kLastEntry = static_cast<int>(NoteStepTable.size()) - 1;
constexpr int kMidiNoteOfEntry0 = 20;  // entry 49, the A of 440 Hz, is MIDI note 69

// The table entry a note sounds; 0 for a silent voice.
int TableEntry(int16_t note) { return note <= 0 ? 0 : std::clamp(note + Timing.NoteShift, 1, kLastEntry); }
}  // namespace

uint16_t NoteStep(int16_t note) { return NoteStepTable[TableEntry(note)]; }

// For example, note 49 with NoteShift 4 reads entry 53 and gives MIDI note 73.
int SoundingMidiNote(int16_t note) { return note <= 0 ? 0 : TableEntry(note) + kMidiNoteOfEntry0; }

std::vector<uint8_t> ChordPortBytes(const ChordNotes& notes, uint16_t duration) {
  std::vector<uint8_t> bytes;
  if (duration == 0) return bytes;
  std::array<uint16_t, kVoiceCount> steps{};
  for (int voice = 0; voice < kVoiceCount; ++voice) steps[voice] = NoteStep(notes[voice]);

  std::array<uint16_t, kVoiceCount> accumulators{};  // all voices of a chord start in phase
  // Duration 8 with ChordLoopCount 2545 gives 20,360 iterations: 101,800 voice bytes plus the
  // closing low byte.
  const size_t iterations = size_t{duration} * Timing.ChordLoopCount;
  bytes.resize(iterations * kVoiceCount + 1);
  uint8_t* port = bytes.data();
  for (size_t i = 0; i < iterations; ++i) {
    for (int voice = 0; voice < kVoiceCount; ++voice) {
      // The sum wraps modulo 65536, so the top bit is set for about half of each cycle. Step 718
      // completes a cycle roughly every 91 iterations.
      accumulators[voice] = static_cast<uint16_t>(accumulators[voice] + steps[voice]);
      *port++ = (accumulators[voice] & 0x8000) ? kSpeakerHighByte : kSpeakerLowByte;
    }
  }
  *port = kSpeakerLowByte;
  return bytes;
}

std::vector<uint8_t> SpeakerLevelsOf(std::vector<uint8_t> port_bytes) {
  // Drops the closing byte, which is not part of the chord's time.
  if (!port_bytes.empty()) port_bytes.pop_back();
  for (uint8_t& level : port_bytes) level = level == kSpeakerHighByte ? 1 : 0;
  return port_bytes;
}

void SpeakerChord(int16_t note1, int16_t note2, int16_t note3, int16_t note4, int16_t note5, uint16_t duration) {
  const ChordNotes notes = {note1, note2, note3, note4, note5};
  const std::vector<uint8_t> levels = SpeakerLevelsOf(ChordPortBytes(notes, duration));
  // A duration of 0 sounds nothing and reports no notes.
  if (levels.empty()) return;
  std::vector<int> midi_notes;
  for (const int16_t note : notes) midi_notes.push_back(SoundingMidiNote(note));
  // The notes are reported before their levels, so the platform knows which pitches the levels
  // carry.
  Pc().SoundingNotes(midi_notes);
  Pc().SpeakerLevels(levels);
}
