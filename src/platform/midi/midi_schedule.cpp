/*
 * Turns chords into timed note-on and note-off messages and keeps them in pending_, sorted by
 * time. TakeDue hands out the messages that are due, counting the voices per channel and note in
 * sounding_, so an on goes out only for the first voice and an off only for the last. Release
 * drops everything waiting and lets go every counted note.
 */
#include "platform/midi/midi_schedule.h"

#include <algorithm>

namespace {

constexpr uint8_t kNoteOn = 0x90, kNoteOff = 0x80;
constexpr uint8_t kVelocity = 96;  // as the MIDI file has it

}  // namespace

void MidiSchedule::Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) {
  // A chord of no length sends nothing, not even its note-ons.
  if (length_ms <= 0) return;
  for (size_t voice = 0; voice < notes.size() && voice < kChannels; ++voice) {
    if (notes[voice] <= 0) continue;
    // MIDI note numbers stop at 127, so higher notes are clamped there.
    const auto note = static_cast<uint8_t>(std::min(notes[voice], 127));
    const auto channel = static_cast<uint8_t>(channel_per_player ? voice : 0);
    pending_.push_back({{at_ms, {uint8_t(kNoteOn | channel), note, kVelocity}}, true});
    pending_.push_back({{at_ms + length_ms, {uint8_t(kNoteOff | channel), note, 0}}, false});
  }
  // A note that ends where the next begins is let go first.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    // At equal times an off sorts before an on. A note ending at 500 ms that another voice starts
    // at 500 ms therefore drops to 0 and goes out again, so it is heard anew.
    return a.message.at_ms != b.message.at_ms ? a.message.at_ms < b.message.at_ms : !a.on && b.on;
  });
}

std::vector<TimedMessage> MidiSchedule::TakeDue(double now_ms) {
  std::vector<TimedMessage> due;
  size_t taken = 0;
  for (; taken < pending_.size() && pending_[taken].message.at_ms <= now_ms; ++taken) {
    const Pending& pending = pending_[taken];
    // The channel is the status byte's low four bits. For example, channel 2 note 60 is entry
    // 2*128+60 = 316.
    int& voices = sounding_[(pending.message.bytes[0] & 0x0F) * kNotes + pending.message.bytes[1]];
    // An on is sent only when the count goes from 0 to 1, and an off only when it falls back to 0.
    if (pending.on ? voices++ == 0 : --voices == 0) due.push_back(pending.message);
    // An off with no voice counted sends nothing and leaves the count at 0.
    voices = std::max(voices, 0);
  }
  // The taken messages lead the sorted list, so one erase from the front removes them all.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
  return due;
}

std::optional<double> MidiSchedule::NextAt() const {
  if (pending_.empty()) return std::nullopt;
  return pending_.front().message.at_ms;
}

std::vector<TimedMessage> MidiSchedule::Release(double now_ms) {
  pending_.clear();
  std::vector<TimedMessage> offs;
  for (size_t key = 0; key < sounding_.size(); ++key)
    if (sounding_[key] > 0) offs.push_back({now_ms, {uint8_t(kNoteOff | key / kNotes), uint8_t(key % kNotes), 0}});
  sounding_.fill(0);
  return offs;
}

std::optional<int> NoteOnOf(const std::vector<uint8_t>& message) {
  // The status byte's low four bits are masked off, so a note-on on any channel passes.
  if (message.size() != 3 || (message[0] & 0xF0) != kNoteOn || message[1] >= 0x80 || message[2] >= 0x80)
    return std::nullopt;
  if (message[2] == 0) return std::nullopt;  // a note-on without velocity lets the note go
  return message[1];
}
