// The page's live MIDI port, through the browser's Web MIDI (midi.js): the
// desktop's messages, each handed to the page with the moment its sound is
// heard, reckoned from what the sound worklet has played. The page only sends
// and receives the bytes; which note goes when, and which must be let go,
// is decided here.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi_port.h"
#include "platform/midi/midi_schedule.h"

class WebMidiPort final : public MidiPort {
 public:
  WebMidiPort();
  ~WebMidiPort() override;

  std::vector<std::string> Outputs() override;
  std::vector<std::string> Inputs() override;
  bool ConnectOutput(const std::string& name) override;
  bool ConnectInput(const std::string& name) override;
  void Chord(const std::vector<int>& notes, double at_ms, double length_ms, bool channel_per_player) override;
  void AllNotesOff() override;
  std::optional<int> TakeNote() override;
  std::optional<Pick> TakePick() override;

  // The page is about to have its thread for up to ms milliseconds: the
  // messages due by then are handed over, with their times, and an output
  // that went away is let go.
  void Hand(int ms);

 private:
  void Send(const std::vector<TimedMessage>& messages);
  void Release();

  MidiSchedule schedule_;
  double chord_end_ms_ = -1e9;  // where the last chord sent ends
  double handed_until_ms_ = 0;  // the latest time of a message handed over
  std::deque<int> notes_;       // played on the input, not yet taken
};
