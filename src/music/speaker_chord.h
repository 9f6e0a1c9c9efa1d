// The five-voice synthesiser: chords on the one-bit PC speaker, mixed by time
// division. The emulated machine sees the bytes written to the speaker port;
// the platform turns the speaker levels into sound.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Equal-tempered steps of the voices' phase accumulators; entry 49 (A) is 718.
// Entry 0 is never read.
extern const std::array<uint16_t, 108> NoteStepTable;

// What the synthesiser writes to the speaker port 0x61: speaker data bit set
// or clear, timer gate always off.
constexpr uint8_t kSpeakerHighByte = 74;
constexpr uint8_t kSpeakerLowByte = 72;

constexpr int kVoiceCount = 5;
using ChordNotes = std::array<int16_t, kVoiceCount>;

// The accumulator step of a note with the current NoteShift: 0 for a silent
// voice (note 0, or an empty cell's negative note); notes past the table take
// its last entry.
uint16_t NoteStep(int16_t note);

// The pitch that note sounds with the current NoteShift, as a MIDI note number:
// table entry 49 (A, 440 Hz) is 69. 0 for a silent voice.
int SoundingMidiNote(int16_t note);

// Every byte a chord writes to the speaker port, in order: five per loop
// iteration, ChordLoopCount iterations per duration unit, then the closing
// kSpeakerLowByte. Empty for a duration of 0.
std::vector<uint8_t> ChordPortBytes(const ChordNotes& notes, uint16_t duration);

// What the speaker hears of those port writes: 1 for each high byte, 0 for each
// low one. The closing write leaves the speaker off and takes no time of the chord.
std::vector<uint8_t> SpeakerLevelsOf(std::vector<uint8_t> port_bytes);

// Sounds the chord and returns when it is over.
void SpeakerChord(int16_t note1, int16_t note2, int16_t note3, int16_t note4, int16_t note5, uint16_t duration);
