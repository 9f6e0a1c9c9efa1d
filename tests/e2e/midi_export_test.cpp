// --midi-out: the chords the speaker played, read back by Debian's midicsv.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "e2e/run_program.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/players.h"
#include "platform/audio/midi_writer.h"
#include "test_support.h"

namespace {

struct Chord {
  int64_t start_tick, length_ticks;
  std::map<int, int> notes;  // channel (voice) -> MIDI note
  bool operator==(const Chord& o) const {
    return start_tick == o.start_tick && length_ticks == o.length_ticks && notes == o.notes;
  }
};

std::ostream& operator<<(std::ostream& out, const Chord& chord) {
  out << "{at " << chord.start_tick << " for " << chord.length_ticks << ":";
  for (auto [channel, note] : chord.notes) out << " " << channel << "=" << note;
  return out << "}";
}

// Keeps what each chord should hold, from the players and the grid as they stand
// when it sounds: the program's own note numbers and NoteShift, MIDI = n + s + 20.
class ChordListingMachine : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    const int64_t ticks = int64_t(levels.size()) / MidiWriter::kLevelsPerTick;
    const int64_t ticks_per_tick = HeadlessPlatform::kTicksPerSecond / 40160;
    Chord chord{(NowTicks() + ticks_per_tick / 2) / ticks_per_tick, ticks, {}};
    if (ticks == kPlayerChordDuration * Timing.ChordLoopCount) {
      for (int k = 1; k <= kMaxPlayers; ++k) {
        const int note = Cell(Players.Player[k].Column, Players.Player[k].Row).note;
        if (note > 0) chord.notes[k - 1] = note + Timing.NoteShift + 20;
      }
    } else {
      chord.notes[0] = Cell(Grid.CursorColumn, Grid.CursorRow).note + Timing.NoteShift + 20;
    }
    if (!chord.notes.empty()) chords.push_back(chord);
    HeadlessPlatform::SpeakerLevels(levels);
  }
  void SpeakerTone(int frequency_hz) override {
    if (frequency_hz > 0) ++tones;
    HeadlessPlatform::SpeakerTone(frequency_hz);
  }
  std::vector<Chord> chords;
  int tones = 0;
};

// The chords of a MIDI file as midicsv reads them: notes that start together.
std::vector<Chord> ReadWithMidicsv(const std::string& path, int& ticks_per_quarter, int& tempo) {
  std::vector<Chord> chords;
  FILE* csv = popen(("midicsv '" + path + "'").c_str(), "r");
  if (csv == nullptr) return chords;
  std::map<int, std::pair<int64_t, int>> sounding;  // channel -> start, note
  char line[256];
  while (fgets(line, sizeof line, csv)) {
    std::istringstream in(line);
    std::string track, time, kind, a, b, c;
    std::getline(in, track, ',');
    std::getline(in, time, ',');
    std::getline(in, kind, ',');
    in >> a >> b >> c;
    const int64_t tick = std::stoll(time);
    if (kind == " Header") ticks_per_quarter = std::stoi(c);
    if (kind == " Tempo") tempo = std::stoi(a);
    if (kind == " Note_on_c" && std::stoi(c) > 0) {
      if (chords.empty() || chords.back().start_tick != tick) chords.push_back({tick, 0, {}});
      chords.back().notes[std::stoi(a)] = std::stoi(b);
      sounding[std::stoi(a)] = {tick, std::stoi(b)};
    }
    if (kind == " Note_off_c" || (kind == " Note_on_c" && std::stoi(c) == 0)) {
      for (Chord& chord : chords)
        if (chord.start_tick == sounding[std::stoi(a)].first) chord.length_ticks = tick - chord.start_tick;
    }
  }
  pclose(csv);
  return chords;
}

}  // namespace

TEST(MidiExport, TheFileHoldsEveryChordThePlayersAndTheEditorSounded) {
  ScratchFolder folder;
  const std::string midi = (folder.path / "song.mid").string();
  StringSink console;
  HeadlessOptions options;
  options.seed = 11;
  options.midi_out_path = midi;
  options.console = &console;
  // A picture with its own tempo, a painted note, a refused name that beeps, and three players.
  options.script = ParseKeyScript(
      "F4 \"CHORDS\" Enter m Right Right 7 F3 \"a/b\" Enter m F5 F5 Right F5 F6 wait:6000 F6 wait:100 Right + 7");
  ChordListingMachine machine(std::move(options));
  ASSERT_EQ(RunProgram(machine, ""), 0);
  machine.Finish();

  EXPECT_GT(machine.tones, 0) << "the refused name beeped, and the beep is not in the file";
  int ticks_per_quarter = 0, tempo = 0;
  const std::vector<Chord> read = ReadWithMidicsv(midi, ticks_per_quarter, tempo);
  // One tick is one loop iteration, 1/40,160 s.
  EXPECT_EQ(ticks_per_quarter, 20080);
  EXPECT_EQ(tempo, 500000);
  ASSERT_GT(machine.chords.size(), 10u);
  EXPECT_EQ(read, machine.chords);
  int voices = 0;
  for (const Chord& chord : read) voices = std::max<int>(voices, int(chord.notes.size()));
  EXPECT_EQ(voices, 3) << "three players sound three voices";
}

TEST(MidiExport, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  const ProgramRun run = RunPlinkart({"--headless", "--keys", "Esc", "--midi-out", "no/such/folder/x.mid"});
  // Checked with the other outputs before the run starts, as a bad command line.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot write no/such/folder/x.mid: no folder no/such/folder"), std::string::npos) << run.err;
}

TEST(MidiWriter, LongPausesSameTickJoinsAndHighNotes) {
  ScratchFolder folder;
  {
    MidiWriter writer("w.mid");
    writer.Chord({69, 0, 127}, 0, 5 * 1000);
    writer.Chord({69}, 5 * 1000, 5 * 500);              // the same note again at once
    writer.Chord({200, 21}, 5 * 3'000'000, 5 * 40160);  // a pause past three bytes of length
    writer.Close();
  }
  int ticks = 0, tempo = 0;
  const std::vector<Chord> read = ReadWithMidicsv("w.mid", ticks, tempo);
  const std::vector<Chord> expected = {
      {0, 1000, {{0, 69}, {2, 127}}}, {1000, 500, {{0, 69}}}, {3'000'000, 40160, {{0, 127}, {1, 21}}}};
  EXPECT_EQ(read, expected);
}
