/*
 * Sounds the speaker at the given frequency for kBeepMs, then silences it.
 */
#include "toolkit/beep.h"

#include "platform/machine.h"
#include "toolkit/toolkit_state.h"

void Beep(uint16_t frequency) {
  if (!Toolkit.SoundOn) return;
  Pc().SpeakerTone(frequency);
  Pc().DelayMs(kBeepMs);
  Pc().SpeakerOff();
}
