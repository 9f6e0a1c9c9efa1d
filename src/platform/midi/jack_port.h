// The window's live MIDI port when a JACK server runs (PipeWire's too): a
// JACK client of our own, "Plinkart", with the MIDI ports "Plinkart" (out)
// and "Plinkart in". Each chord is handed to the server's process cycle as
// soon as it is queued to the speaker, and every message is written at the
// frame of the moment it is heard, so a note is late neither by a cycle nor
// by a thread woken late.
#pragma once

#include <memory>

#include "platform/midi/midi_port.h"

// None when no JACK server runs.
std::unique_ptr<MidiPort> OpenJackMidiPort();
