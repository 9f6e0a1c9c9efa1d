// The window's live MIDI port, through RtMidi: a JACK MIDI port when a JACK
// server runs (PipeWire's too), else an ALSA sequencer client, named
// "Plinkart" either way.
#pragma once

#include <memory>

#include "platform/midi/midi_port.h"

// None when the machine has neither; said in one line when the user asked for MIDI.
std::unique_ptr<MidiPort> OpenRtMidiPort(bool asked_for);
