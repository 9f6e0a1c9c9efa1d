// The editor driven by key scripts on the headless machine, the whole program
// running; each test looks at the drawing and the editing state it left.
#include "app/editor_loop.h"

#include <gtest/gtest.h>

#include "app/status_line.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "music/speaker_chord.h"
#include "test_support.h"
#include "toolkit/toolkit_state.h"

namespace {

// A machine that also keeps the length of every chord it sounded, in speaker levels.
class ChordCountingMachine : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void SpeakerLevels(const std::vector<uint8_t>& levels) override {
    chord_levels.push_back(levels.size());
    chord_starts.push_back(NowTicks());
    HeadlessPlatform::SpeakerLevels(levels);
  }
  std::vector<size_t> chord_levels;
  std::vector<int64_t> chord_starts;  // simulated time at the start of each chord
};

// Runs in a folder of its own, where the program makes its drawing folder.
struct EditorRun {
  explicit EditorRun(const std::string& keys, HeadlessOptions options = {}) {
    options.script = ParseKeyScript(keys);
    options.console = &console;
    machine = std::make_unique<ChordCountingMachine>(std::move(options));
    exit_code = RunProgram(*machine, "");
  }
  // Chords of one duration unit count, as sounded with the start tempo.
  std::vector<int> ChordUnits() const {
    std::vector<int> units;
    for (size_t levels : machine->chord_levels) units.push_back(int(levels / (5 * Timing.ChordLoopCount)));
    return units;
  }

  ScratchFolder folder;
  StringSink console;
  std::unique_ptr<ChordCountingMachine> machine;
  int exit_code = -1;
};

int Note(int column, int row) { return Cell(column, row).note; }

std::pair<int, int> CursorAt() { return {Grid.CursorColumn, Grid.CursorRow}; }

}  // namespace

TEST(Editor, CursorKeysStayInsideTheGrid) {
  const struct {
    const char* keys;
    std::pair<int, int> cursor;
  } cases[] = {
      // clang-format off
      {"Up", {1, 1}},           {"Left", {1, 1}},  {"Home", {1, 1}},        {"End", {1, 2}},
      {"PgUp", {2, 1}},         {"PgDn", {2, 2}},  {"Right Right Down", {3, 2}},
      {"F7 n \"1\" Enter \"3\" Enter Right Right Right PgDn", {3, 1}},  // a 3 x 1 grid
      // clang-format on
  };
  for (const auto& c : cases) {
    EditorRun run(c.keys);
    EXPECT_EQ(CursorAt(), c.cursor) << c.keys;
  }
}

TEST(Editor, NoteKeysPaintTheirNoteInTheCurrentOctave) {
  EditorRun run("c Right 4 Right 0 Right o 0 a");
  EXPECT_EQ(Note(1, 1), 36);  // "c": pitch class 12 of octave 2
  EXPECT_EQ(Note(2, 1), 28);
  EXPECT_EQ(Note(3, 1), 0);
  EXPECT_EQ(Cell(3, 1).painted, 1);
  EXPECT_EQ(Note(4, 1), 10);  // octave 0 after "o 0"
  EXPECT_EQ(Grid.EditMode, Move);
  EXPECT_EQ(Grid.CurrentPitchClass, 4) << "a note key in Move mode keeps the colour";
}

TEST(Editor, DrawModePaintsEveryCellTheCursorVisitsAndSoundsIt) {
  EditorRun run("d Right Right PgDn 5 Down m Down Down e Up");
  for (auto [column, row] : {std::pair{1, 1}, {2, 1}, {3, 1}}) EXPECT_EQ(Note(column, row), 28) << column;
  EXPECT_EQ(Note(4, 2), 29);  // PgDn paints the old colour, then "5" repaints it in pitch class 5
  EXPECT_EQ(Note(4, 3), 29);
  EXPECT_EQ(Note(4, 5), -1) << "Move mode paints nothing";
  EXPECT_EQ(Note(4, 4), -1) << "Erase mode empties";
  EXPECT_EQ(Grid.CurrentPitchClass, 5);
  // "d" and each of the four moves paint and sound once; "5" sounds twice (key and tail).
  const std::vector<int> units = run.ChordUnits();
  EXPECT_EQ(std::count(units.begin(), units.end(), 4), 7);
}

TEST(Editor, EraseModeEmptiesAndANoteKeyLeavesIt) {
  EditorRun run("d Right Right e Left 7");
  EXPECT_EQ(Note(1, 1), 28);
  EXPECT_EQ(Note(3, 1), -1);
  EXPECT_EQ(Note(2, 1), 31) << "the note key paints; Erase turns into Move";
  EXPECT_EQ(Grid.EditMode, Move);
}

TEST(Editor, PaintWithColourZeroLeavesASilentRest) {
  EditorRun run("F2 0 Enter");
  EXPECT_EQ(Note(1, 1), 0);
  EXPECT_EQ(Cell(1, 1).painted, 0);
  EXPECT_EQ(Grid.CurrentPitchClass, 0);
  EXPECT_EQ(run.ChordUnits().size(), 0u);
  EXPECT_FALSE(Toolkit.SoundOn) << "F2 also switches the toolkit sound";
}

TEST(Editor, TempoKeysMoveTheStatusLine) {
  EditorRun faster("+ + + + +");
  EXPECT_NE(StatusLine.StatusText.find("Tempo: 175"), std::string::npos) << StatusLine.StatusText;
  std::string minus;
  for (int i = 0; i < 40; ++i) minus += "- ";
  EditorRun slower(minus);
  EXPECT_DOUBLE_EQ(Timing.Tempo, 0.1);
  EXPECT_NE(StatusLine.StatusText.find("Tempo: 10 "), std::string::npos) << StatusLine.StatusText;
  EditorRun trans("Ctrl-Left Ctrl-Right Ctrl-Right");
  EXPECT_NE(StatusLine.StatusText.find("Trans 33"), std::string::npos) << StatusLine.StatusText;
}

TEST(Editor, TranspositionMovesPaintedNotesOnly) {
  EditorRun up("4 Right 0 Right = \"24\" Enter");
  EXPECT_EQ(Note(1, 1), 52);
  EXPECT_EQ(Note(2, 1), 0) << "rests stay";
  EXPECT_EQ(CursorAt(), (std::pair{1, 1})) << "a redraw puts the cursor home";
  EditorRun down("c = \"-24\"");  // three characters answer without Enter
  EXPECT_EQ(Note(1, 1), 12);
  EditorRun out_of_range("c = \"25\" Enter \"-3\" Enter");
  EXPECT_EQ(Note(1, 1), 33) << "25 is asked again";
}

TEST(Editor, EscAtAQuestionCancelsOnlyThatCommand) {
  const struct {
    const char* keys;
    const char* what;
  } cases[] = {
      {"o Esc", "octave"},         {"= \"1\" Esc", "transposition"}, {"F2 Esc", "colour"},
      {"F7 Esc", "size question"}, {"F7 y Esc", "dot size"},         {"F7 n \"12\" Esc", "columns"},
      {"F8 Esc", "recolour from"}, {"F8 4 Esc", "recolour to"},      {"F10 Esc", "erase"},
  };
  for (const auto& c : cases) {
    EditorRun run(std::string("4 ") + c.keys + " Right");
    EXPECT_EQ(CursorAt(), (std::pair{2, 1})) << c.what << ": the program goes on after Esc";
    EXPECT_EQ(Note(1, 1), 28) << c.what;
    EXPECT_EQ(Grid.CurrentOctave, 2) << c.what;
    EXPECT_EQ(Grid.CurrentPitchClass, 4) << c.what;
    EXPECT_EQ(Grid.ColumnCount, 40) << c.what;
    EXPECT_EQ(Grid.RowCount, 30) << c.what;
    EXPECT_EQ(Grid.DotSize, 6) << c.what;
    EXPECT_EQ(run.console.Text().find("PLINKART"), run.console.Text().rfind("PLINKART")) << c.what;
  }
}

TEST(Editor, OctaveQuestionAsksUntilInRangeAndEmptyMeansZero) {
  EditorRun four("o 9 4 c");
  EXPECT_EQ(Grid.CurrentOctave, 4);
  EXPECT_EQ(Note(1, 1), 60);
  EditorRun empty("o Enter");
  EXPECT_EQ(Grid.CurrentOctave, 0);
}

TEST(Editor, SizeCommandsRefitTheGrid) {
  EditorRun dots("F7 y \"10\"");
  EXPECT_EQ(Grid.DotSize, 10);
  EXPECT_EQ(Grid.ColumnCount, 27);
  EditorRun grid("F7 n \"10\" \"10\" Enter");
  EXPECT_EQ(Grid.RowCount, 10);
  EXPECT_EQ(Grid.ColumnCount, 10);
  EditorRun asked_again("F7 n \"0\" Enter \"90\" \"5\" Enter \"200\" \"7\" Enter");
  EXPECT_EQ(Grid.RowCount, 5);
  EXPECT_EQ(Grid.ColumnCount, 7);
}

TEST(Editor, RecolourChangesTheCellsShowingOneColour) {
  // Red is pitch class 4; green (2) is pitch class 2. A rest shows black (0).
  EditorRun run("4 Right o 4 4 Right 5 Right 0 Right F8 4 2 F8 0 1");
  EXPECT_EQ(Note(1, 1), 26);
  EXPECT_EQ(Note(2, 1), 50) << "the octave stays";
  EXPECT_EQ(Note(3, 1), 53) << "other colours stay";
  EXPECT_EQ(Note(4, 1), 49) << "the rest became pitch class 1 in the current octave";
  EXPECT_EQ(Note(5, 1), -1) << "empty cells stay empty";
  EXPECT_EQ(CursorAt(), (std::pair{5, 1}));
  EditorRun nothing("4 F8 4 7");  // no pitch class is light grey
  EXPECT_EQ(Note(1, 1), 28);
}

TEST(Editor, EraseScreenOnlyOnYes) {
  EditorRun yes("4 Right 5 F9 F10 y");
  EXPECT_EQ(Note(1, 1), -1);
  EXPECT_EQ(Note(2, 1), -1);
  EXPECT_TRUE(Flash.FlashPath.size() <= 1u) << "the path was emptied (then F10 itself was recorded)";
  EditorRun no("4 F10 n");
  EXPECT_EQ(Note(1, 1), 28);
}

TEST(Editor, ShapeKeysRedrawOnlyOnAChange) {
  EditorRun square("Right S");
  EXPECT_EQ(Grid.DotShape, Square);
  EXPECT_EQ(CursorAt(), (std::pair{1, 1}));
  EditorRun same("Right C");
  EXPECT_EQ(CursorAt(), (std::pair{2, 1})) << "no redraw, the cursor stays";
}

TEST(Editor, FlashPathRecordsRemovesAndPlays) {
  auto cells = [] {
    std::vector<std::pair<int, int>> list;
    for (const FlashNode& node : Flash.FlashPath) list.emplace_back(node.Column, node.Row);
    return list;
  };
  using Cells = std::vector<std::pair<int, int>>;
  EditorRun recorded("F9 Right Right Down F9");
  EXPECT_EQ(cells(), (Cells{{1, 1}, {2, 1}, {3, 1}, {3, 2}}));
  EXPECT_FALSE(Flash.FlashRecording);

  EditorRun trimmed("F9 Right Left Right F9 Shift-F9 Left Shift-F9 Shift-F9");
  // (1,1) (2,1) (1,1) (2,1) then one (2,1) and both (1,1) removed.
  EXPECT_EQ(cells(), (Cells{{2, 1}}));

  EditorRun with_recording_on("F9 Right Shift-F9");
  EXPECT_EQ(cells(), (Cells{{1, 1}, {2, 1}})) << "the removed cell is appended again";

  EditorRun playing("F9 Right Right F9 Ctrl-F9 wait:1000 Down");
  EXPECT_TRUE(Flash.FlashPlaying);
  EXPECT_EQ(cells().size(), 3u);
  EditorRun stopped("F9 Right F9 Ctrl-F9 Ctrl-F9");
  EXPECT_FALSE(Flash.FlashPlaying);
  EditorRun empty("Ctrl-F9");
  EXPECT_FALSE(Flash.FlashPlaying) << "nothing to play";
}

TEST(Editor, PlayersStartStopAndChordsLastEightUnits) {
  EditorRun run("4 Right 5 F6 wait:2000 F6 Right");
  EXPECT_FALSE(Players.PlayersRunning);
  EXPECT_EQ(Players.PlayerCount, 0);
  const std::vector<int> units = run.ChordUnits();
  EXPECT_EQ(std::count(units.begin(), units.end(), 4), 2) << "the two note keys";
  // The players start at 0.51 s with chords of 8 units (0.507 s each); F6 at 2 s comes during the third.
  EXPECT_EQ(std::count(units.begin(), units.end(), 8), 3);
  EXPECT_EQ(CursorAt(), (std::pair{3, 1})) << "the key after the music still works";
}

TEST(Editor, NotesAndPlayersSoundTheirPitchesForTheirLengths) {
  const std::string wav = ::testing::TempDir() + "editor-sound-" + std::to_string(getpid()) + ".wav";
  HeadlessOptions options;
  options.audio_out_path = wav;
  // Two neighbouring notes; one player starts on the second and walks between them.
  EditorRun run("5 Right 9 F6 wait:1800 F6 wait:500 m", options);
  run.machine->Finish();
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames));
  sf_read_short(file, pcm.data(), info.frames);
  sf_close(file);
  std::remove(wav.c_str());

  auto hz = [](int note) { return NoteStepTable[note] * double(kLoopsPerSecond) / 65536; };
  auto sample = [](int64_t ticks) { return size_t(ticks * kPcmSamplesPerSecond / HeadlessPlatform::kTicksPerSecond); };
  // Chord i sounds `note` (and not the other one) over its whole length of `units`.
  auto sounds = [&](size_t i, int note, int other, int units) {
    EXPECT_EQ(run.ChordUnits()[i], units) << "chord " << i;
    const size_t from = sample(run.machine->chord_starts[i]) + 200;
    const size_t to = sample(run.machine->chord_starts[i]) + PcmSamplesForLevels(run.machine->chord_levels[i]) - 200;
    EXPECT_GT(Strength(pcm, from, to, hz(note)), 5 * Strength(pcm, from, to, hz(other))) << "chord " << i;
    return to;
  };
  ASSERT_EQ(run.ChordUnits().size(), 5u);
  sounds(0, 29, 33, 4);  // "5": pitch class 5 of octave 2
  sounds(1, 33, 29, 4);  // "9"
  sounds(2, 33, 29, 8);  // the player on "9"
  sounds(3, 29, 33, 8);  // then on its neighbour
  const size_t end = sounds(4, 33, 29, 8);
  // After the last chord only the filters' fading tail is left.
  ASSERT_GT(pcm.size(), end + 9600);
  EXPECT_LT(Loudness(pcm, end + 4800, end + 9600), 0.05 * Loudness(pcm, end - 2000, end)) << "F6 silenced the players";
}

TEST(Editor, MouseClickPaintsTheCellUnderThePointer) {
  HeadlessOptions with_mouse;
  with_mouse.mouse = true;
  const int x = 9 + 4 * 15, y = 8 + 2 * 14;  // the centre of cell (5, 3)
  // The button is read between notes: a click while a note sounds goes unseen, as on the PC.
  // A key after the click keeps the script, and so the run, going until the click is handled.
  EditorRun draw("d wait:500 click:" + std::to_string(x) + "," + std::to_string(y) + " wait:400 m", with_mouse);
  EXPECT_EQ(Note(5, 3), 28);
  EXPECT_EQ(CursorAt(), (std::pair{5, 3}));
  EditorRun erase("4 e wait:500 click:" + std::to_string(x) + "," + std::to_string(y) + " wait:400 m", with_mouse);
  EXPECT_EQ(Note(5, 3), -1) << "painted by the click, then emptied by the tail";
  // The first key skips the title show, which would let the click go unseen.
  EditorRun far("m wait:100 click:639,440 wait:400 m", with_mouse);
  EXPECT_EQ(CursorAt(), (std::pair{40, 30})) << "beyond the last dot is the last cell";
}

TEST(Editor, NoteKeyWithAMouseGoesUnderThePointer) {
  HeadlessOptions with_mouse;
  with_mouse.mouse = true;
  EditorRun run("wait:10 move:" + std::to_string(9 + 2 * 15) + "," + std::to_string(8 + 14) + " wait:10 7", with_mouse);
  EXPECT_EQ(Note(3, 2), 31);
}
