// The window's live MIDI port, named "Plinkart" either way: our own JACK
// client (jack_port.h) when a JACK server runs (PipeWire's too), else an ALSA
// sequencer client through RtMidi, whose sender thread sends each message
// when it is due.
#pragma once

#include <memory>

#include "platform/midi/midi_port.h"

// None when the machine has neither; said in one line when the user asked for MIDI.
std::unique_ptr<MidiPort> OpenMidiPort(bool asked_for);
