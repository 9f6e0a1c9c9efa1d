// Rendering a five-voice chord to PCM, as a multiple of real time: the
// "x_realtime" counter is seconds of sound made per second of wall clock.
// Instruction counts, which the load of a shared machine leaves alone:
//   valgrind --tool=callgrind --toggle-collect='*ChordLevelsToPcm*'
//     build/plinkart_bench --benchmark_filter=ChordLevelsToPcm --benchmark_min_time=0.01
// (one command line) counts one iteration (one second of sound); the set-up, which makes the
// filter's tables, lies outside.
#include <benchmark/benchmark.h>

#include "music/calibration.h"
#include "music/speaker_chord.h"
#include "platform/audio/speaker_sound.h"
#include "platform/platform.h"

namespace {

// One second of a five-voice chord, as SpeakerChord hands it to the speaker.
std::vector<uint8_t> OneSecondChord() {
  Timing.ChordLoopCount = kLoopsPerSecond;
  std::vector<uint8_t> levels = SpeakerLevelsOf(ChordPortBytes({1, 20, 49, 60, 77}, 1));
  Timing = TempoState{};
  return levels;
}

std::vector<uint8_t> chord_levels;

// Makes the chord and renders it once, so that the filter's tables are made.
void MakeChord(const benchmark::State&) {
  chord_levels = OneSecondChord();
  SpeakerSound sound;
  sound.AddLevels(chord_levels.data(), chord_levels.size());
}

void ChordLevelsToPcm(benchmark::State& state) {
  SpeakerSound sound;
  for (auto _ : state) {
    sound.AddLevels(chord_levels.data(), chord_levels.size());
    benchmark::DoNotOptimize(sound.TakePcm());
  }
  state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ChordLevelsToPcm)->Setup(MakeChord)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole way of a chord: the port writes of the synthesiser, then the PCM.
void ChordPortWritesToPcm(benchmark::State& state) {
  SpeakerSound sound;
  for (auto _ : state) {
    Timing.ChordLoopCount = kLoopsPerSecond;
    const std::vector<uint8_t> levels = SpeakerLevelsOf(ChordPortBytes({1, 20, 49, 60, 77}, 1));
    sound.AddLevels(levels.data(), levels.size());
    benchmark::DoNotOptimize(sound.TakePcm());
  }
  Timing = TempoState{};
  state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ChordPortWritesToPcm)->Setup(MakeChord)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
