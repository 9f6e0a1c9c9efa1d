// A live MIDI port of the machine (the window's MIDI library; none headless):
// chords out at the moment they are heard, notes in from a keyboard. The
// real-time platform drives it; nothing above the platform sees a message.
#pragma once

#include <optional>
#include <string>
#include <vector>

class MidiPort {
 public:
  virtual ~MidiPort() = default;

  // The ports of the machine one can connect to, our own left out.
  virtual std::vector<std::string> Outputs() = 0;
  virtual std::vector<std::string> Inputs() = 0;
  // Connects to the port of that exact name ("": none, the output is then
  // offered for others to connect to). False, said in one line, when it cannot be.
  virtual bool ConnectOutput(const std::string& name) = 0;
  virtual bool ConnectInput(const std::string& name) = 0;

  // Voice v sounds MIDI note notes[v] (0: silent), heard from at_ms (the
  // host's clock) for length_ms.
  virtual void Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) = 0;
  // Whatever is waiting is dropped and every sounding note let go, now.
  virtual void AllNotesOff() = 0;
  // The next note played on the input's keyboard (a MIDI note number).
  virtual std::optional<int> TakeNote() = 0;

  // A port the user picked outside the program's keys (the page's MIDI
  // box), taken once: the output or the input, and its name ("": none).
  struct Pick {
    bool output = true;
    std::string name;
  };
  virtual std::optional<Pick> TakePick() { return std::nullopt; }
};

// The port a name given by the user means: the one of that exact name, else
// the only one whose name holds it (any case). "" and a reason when none.
std::string FindPort(const std::vector<std::string>& ports, const std::string& wanted, std::string& why);

// The name our MIDI clients go by. A port of ours (JACK names a second client
// of one name "Plinkart-01") is never offered: our output connected to our
// input would paint every chord it plays.
extern const char* const kMidiClientName;
bool IsOurPort(const std::string& port);
