#include "platform/midi/midi_cycle.h"

#include <cmath>

std::optional<uint32_t> FrameInCycle(int64_t at_us, int64_t cycle_start_us, int64_t next_cycle_us, uint32_t frames) {
  if (at_us <= cycle_start_us) return 0;
  if (next_cycle_us <= cycle_start_us) return std::nullopt;  // a server that has not started counting
  const double frame = std::round(static_cast<double>(at_us - cycle_start_us) * frames /
                                  static_cast<double>(next_cycle_us - cycle_start_us));
  // The frame just past the end is the next cycle's first.
  if (frame >= frames) return std::nullopt;
  return static_cast<uint32_t>(frame);
}

void HeldNotes::Sent(const Message& message) {
  const uint8_t kind = message[0] & 0xF0, channel = message[0] & 0x0F, note = message[1] & 0x7F;
  if (kind != 0x80 && kind != 0x90) return;
  const bool on = kind == 0x90 && message[2] > 0;
  if (held_[channel][note] != on) count_ += on ? 1 : -1;
  held_[channel][note] = on;
}
