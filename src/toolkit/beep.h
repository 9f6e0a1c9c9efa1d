// The toolkit beep: a short tone from the PC's timer-driven tone generator.
#pragma once

#include <cstdint>

constexpr int kBeepMs = 62;

// Silent, and without delay, while the toolkit sound is switched off (F2).
void Beep(uint16_t frequency);
