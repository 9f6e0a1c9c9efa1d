// What a port that writes each message at the frame of its time needs in its
// audio server's process cycle, kept apart from the server's library so that
// it is tested without one: where in the cycle a message goes, and which
// notes the receiver holds, so that every one can be let go.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

// The frame, in a cycle of `frames` frames heard from cycle_start_us until
// next_cycle_us, at which a message due at at_us is written: 0 when it is due
// already, none when it belongs to a later cycle.
std::optional<uint32_t> FrameInCycle(int64_t at_us, int64_t cycle_start_us, int64_t next_cycle_us, uint32_t frames);

class HeldNotes {
 public:
  using Message = std::array<uint8_t, 3>;

  // A note-on sets its note held, a note-off (or a note-on without velocity)
  // lets it go; anything else holds nothing.
  void Sent(const Message& message);
  bool Any() const { return count_ > 0; }
  // A note-off for every held note, handed to `send`; none is held after.
  template <typename Send>
  void Release(Send send) {
    for (size_t channel = 0; channel < held_.size() && count_ > 0; ++channel)
      for (size_t note = 0; note < held_[channel].size(); ++note)
        if (held_[channel][note]) send(Message{uint8_t(0x80 | channel), uint8_t(note), 0});
    held_ = {};
    count_ = 0;
  }

 private:
  std::array<std::bitset<128>, 16> held_{};  // by channel, then note
  int count_ = 0;
};
