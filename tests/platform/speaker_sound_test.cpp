#include "platform/audio/speaker_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

#include "music/calibration.h"
#include "music/speaker_chord.h"
#include "platform/audio/speaker_filter.h"
#include "platform/platform.h"

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
// 251 levels last as long as 60 samples: 200,800 / 48,000 in lowest terms.
constexpr size_t kStrideLevels = 251, kStrideSamples = 60;

// Discrete Fourier transform of any length, by splitting off the smallest
// prime factor at each step (the speaker's rate brings the prime 251).
std::vector<Complex> Fft(const std::vector<Complex>& x) {
  const size_t n = x.size();
  if (n <= 1) return x;
  size_t p = 2;
  while (n % p != 0) ++p;
  const size_t m = n / p;
  std::vector<std::vector<Complex>> parts(p, std::vector<Complex>(m));
  for (size_t i = 0; i < n; ++i) parts[i % p][i / p] = x[i];
  for (auto& part : parts) part = Fft(part);
  std::vector<Complex> twiddle(n);
  for (size_t j = 0; j < n; ++j) twiddle[j] = std::polar(1.0, -2 * kPi * static_cast<double>(j) / n);
  std::vector<Complex> out(n);
  for (size_t k = 0; k < n; ++k) {
    Complex sum = 0;
    for (size_t r = 0; r < p; ++r) sum += parts[r][k % m] * twiddle[(r * k) % n];
    out[k] = sum;
  }
  return out;
}

// Four-term Blackman-Harris window at u in [0, 1): side lobes below -92 dB.
double Window(double u) {
  return 0.35875 - 0.48829 * std::cos(2 * kPi * u) + 0.14128 * std::cos(4 * kPi * u) - 0.01168 * std::cos(6 * kPi * u);
}

// The windowed spectrum of values[from, from + count), up to half the rate.
template <typename T>
std::vector<Complex> Spectrum(const std::vector<T>& values, size_t from, size_t count) {
  std::vector<Complex> x(count);
  for (size_t i = 0; i < count; ++i)
    x[i] = Window(static_cast<double>(i) / count) * static_cast<double>(values[from + i]);
  std::vector<Complex> bins = Fft(x);
  bins.resize(count / 2);
  return bins;
}

// The levels SpeakerChord hands to the speaker.
std::vector<uint8_t> ChordLevels(const ChordNotes& notes, uint16_t duration, uint16_t chord_loop_count) {
  Timing = TempoState{};
  Timing.ChordLoopCount = chord_loop_count;
  std::vector<uint8_t> levels = SpeakerLevelsOf(ChordPortBytes(notes, duration));
  Timing = TempoState{};
  return levels;
}

std::vector<int16_t> Render(const std::vector<uint8_t>& levels) {
  SpeakerSound sound;
  sound.AddLevels(levels.data(), levels.size());
  sound.Flush();
  return sound.TakePcm();
}

// The frequency of the strongest component near guess_hz: the peak bin of the
// spectrum, refined on the continuous spectrum of the windowed samples.
double PitchHz(const std::vector<int16_t>& pcm, size_t from, size_t count, double guess_hz) {
  const double bin_hz = static_cast<double>(kPcmSamplesPerSecond) / count;
  const std::vector<Complex> bins = Spectrum(pcm, from, count);
  size_t peak = 0;
  for (size_t k = static_cast<size_t>(guess_hz * 0.97 / bin_hz); k <= guess_hz * 1.03 / bin_hz; ++k)
    if (std::abs(bins[k]) > std::abs(bins[peak])) peak = k;
  auto magnitude = [&](double hz) {
    Complex sum = 0, turn = std::polar(1.0, -2 * kPi * hz / kPcmSamplesPerSecond), phasor = 1;
    for (size_t i = 0; i < count; ++i, phasor *= turn)
      sum += Window(static_cast<double>(i) / count) * pcm[from + i] * phasor;
    return std::abs(sum);
  };
  double low = (peak - 1.0) * bin_hz, high = (peak + 1.0) * bin_hz;
  const double golden = (std::sqrt(5.0) - 1) / 2;
  while (high - low > 1e-3) {
    const double a = high - golden * (high - low), b = low + golden * (high - low);
    if (magnitude(a) < magnitude(b)) low = a;
    else high = b;
  }
  return (low + high) / 2;
}

constexpr uint16_t kOneSecond = kLoopsPerSecond;  // loops per duration unit
constexpr uint16_t kHalfSecond = kLoopsPerSecond / 2;

std::vector<double> DcBlocked(const std::vector<double>& values) {
  std::vector<double> blocked(values.size());
  double last_in = 0, last_out = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    last_out = values[i] - last_in + kDcBlockerPole * last_out;
    last_in = values[i];
    blocked[i] = last_out;
  }
  return blocked;
}

// What the PCM of the levels must be: their spectrum cut at 24 kHz, taken at
// the output's sample instants, through the output's DC blocker; in levels.
std::vector<double> Reference(const std::vector<uint8_t>& levels) {
  const size_t level_count = levels.size(), sample_count = level_count * kStrideSamples / kStrideLevels;
  const std::vector<Complex> played = Fft(std::vector<Complex>(levels.begin(), levels.end()));
  // The bins of both lengths lie at the same frequencies; the one at 24 kHz is left out.
  std::vector<Complex> kept(sample_count);
  for (size_t k = 0; k < sample_count / 2; ++k) {
    kept[k] = std::conj(played[k]);
    if (k > 0) kept[sample_count - k] = std::conj(played[level_count - k]);
  }
  const std::vector<Complex> heard = Fft(kept);  // the inverse transform, by conjugation
  std::vector<double> samples(sample_count);
  for (size_t s = 0; s < sample_count; ++s) samples[s] = heard[s].real() / level_count;
  return DcBlocked(samples);
}

// The largest component between 20 Hz and 20 kHz by which pcm differs from the
// reference of its levels, in dB against the strongest component. The
// stretch of samples compared is windowed; the loudness of the PCM is the
// implementation's choice and does not count.
double WorstForeignComponentDb(const std::vector<double>& pcm, const std::vector<uint8_t>& levels, size_t first_sample,
                               size_t sample_count) {
  const std::vector<Complex> heard = Spectrum(pcm, first_sample, sample_count);
  const std::vector<Complex> expected = Spectrum(Reference(levels), first_sample, sample_count);
  const double bin_hz = static_cast<double>(kPcmSamplesPerSecond) / sample_count;
  const auto first = static_cast<size_t>(20 / bin_hz), end = static_cast<size_t>(20000 / bin_hz);
  size_t peak = first;
  for (size_t k = first; k < end; ++k)
    if (std::abs(expected[k]) > std::abs(expected[peak])) peak = k;
  const double gain = std::abs(heard[peak]) / std::abs(expected[peak]);
  double worst = 0;
  for (size_t k = first; k < end; ++k) worst = std::max(worst, std::abs(heard[k] - gain * expected[k]));
  return 20 * std::log10(worst / std::abs(heard[peak]));
}

TEST(SpeakerSound, AddsNoFoldingToASingleVoice) {
  // Half a second of A in voice 1; the quarter second from 0.125 s is compared.
  const std::vector<uint8_t> levels = ChordLevels({49, 0, 0, 0, 0}, 1, kHalfSecond);
  const std::vector<int16_t> pcm = Render(levels);
  ASSERT_EQ(pcm.size(), 24000u);
  const std::vector<double> heard(pcm.begin(), pcm.end());
  EXPECT_LT(WorstForeignComponentDb(heard, levels, 6000, 12000), -70.0);

  // The measure does see folding: averaging the levels around each sample's
  // instant folds the slot rate's sidebands into the audible band.
  std::vector<double> averaged(pcm.size());
  for (size_t s = 0; s < averaged.size(); ++s) {
    const double instant = static_cast<double>(s * kStrideLevels) / kStrideSamples;
    const double half_sample = 0.5 * kStrideLevels / kStrideSamples;
    const size_t from = static_cast<size_t>(std::max(0.0, std::ceil(instant - half_sample)));
    const size_t to = std::min(levels.size() - 1, static_cast<size_t>(std::floor(instant + half_sample)));
    for (size_t i = from; i <= to; ++i) averaged[s] += levels[i];
    averaged[s] /= static_cast<double>(to - from + 1);
  }
  EXPECT_GT(WorstForeignComponentDb(DcBlocked(averaged), levels, 6000, 12000), -30.0);
}

TEST(SpeakerSound, AddsNoFoldingToAFiveVoiceChord) {
  const std::vector<uint8_t> levels = ChordLevels({1, 20, 49, 60, 77}, 1, kHalfSecond);
  const std::vector<int16_t> pcm = Render(levels);
  const std::vector<double> heard(pcm.begin(), pcm.end());
  EXPECT_LT(WorstForeignComponentDb(heard, levels, 6000, 12000), -70.0);
}

TEST(SpeakerSound, VoicesSoundAtTheirPitch) {
  // clang-format off
  const struct { int16_t note; double hz; } notes[] = {
      {49, 718 * 40160.0 / 65536}, {1, 44 * 40160.0 / 65536}, {60, 1356 * 40160.0 / 65536},
      // clang-format on
  };
  for (const auto& n : notes) {
    const std::vector<int16_t> pcm = Render(ChordLevels({n.note, 0, 0, 0, 0}, 2, kOneSecond));
    ASSERT_EQ(pcm.size(), 96000u);
    EXPECT_NEAR(PitchHz(pcm, 12000, 84000, n.hz), n.hz, n.hz * 0.001) << "note " << n.note;
  }
  EXPECT_NEAR(718 * 40160.0 / 65536, 440.0, 0.1);
}

TEST(SpeakerSound, TablesAgreeWithThePlainFilter) {
  using namespace speaker_filter;
  // Random levels at several densities, with the steady ends among them: every
  // group of eight takes many of its 256 values.
  std::mt19937 random(9);
  for (const double density : {0.0, 0.05, 0.5, 0.95, 1.0}) {
    std::bernoulli_distribution one(density);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<uint8_t> ones(kTapCount + 7);
      for (uint8_t& level : ones) level = one(random);
      std::vector<uint8_t> eights(kTapCount);
      PackEights(ones.data(), eights.size(), eights.data());
      const std::vector<float> levels(ones.begin(), ones.begin() + kTapCount);
      for (int phase = 0; phase < kPhaseCount; ++phase) {
        const float plain = FilterLevels(phase, levels.data());
        // A sixtieth of the last bit of the PCM.
        ASSERT_NEAR(FilterEights(phase, eights.data()), plain, 1e-6) << "density " << density << " phase " << phase;
        if (density == 1.0) { EXPECT_NEAR(plain, 1.0, 1e-6); }
      }
    }
  }
}

TEST(SpeakerSound, ChordLengthsToTheSample) {
  // clang-format off
  const struct { uint16_t duration; size_t levels, samples; } chords[] = {
      {4, 50900, 12167}, {8, 101800, 24335}, {1, 12725, 3042},
      // clang-format on
  };
  for (const auto& c : chords) {
    const std::vector<uint8_t> levels = ChordLevels({1, 13, 25, 37, 49}, c.duration, 2545);
    ASSERT_EQ(levels.size(), c.levels);
    EXPECT_EQ(Render(levels).size(), c.samples) << "duration " << c.duration;
    EXPECT_EQ(PcmSamplesForLevels(static_cast<int64_t>(c.levels)), static_cast<int64_t>(c.samples));
  }
}

// What a run of the program gives the speaker: chords, silences between them, beeps.
struct Piece {
  enum Kind { kChord, kSilence, kTone } kind;
  std::vector<uint8_t> levels;  // a chord's
  size_t level_count;
  int tone_hz;
};

std::vector<Piece> RandomRun(int piece_count, unsigned seed) {
  std::mt19937 random(seed);
  auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<Piece> run;
  for (int i = 0; i < piece_count; ++i) {
    Piece piece{static_cast<Piece::Kind>(uniform(0, 2)), {}, 0, 0};
    if (piece.kind == Piece::kChord) {
      const ChordNotes notes = {static_cast<int16_t>(uniform(0, 60)), static_cast<int16_t>(uniform(0, 60)), 0,
                                static_cast<int16_t>(uniform(0, 60)), 49};
      piece.levels = ChordLevels(notes, static_cast<uint16_t>(uniform(0, 8)), static_cast<uint16_t>(uniform(1, 600)));
      piece.level_count = piece.levels.size();
    } else {
      piece.level_count = static_cast<size_t>(uniform(0, 30000));
      piece.tone_hz = piece.kind == Piece::kTone ? uniform(100, 3000) : 0;
    }
    run.push_back(std::move(piece));
  }
  return run;
}

void Play(SpeakerSound& sound, const Piece& piece) {
  switch (piece.kind) {
    case Piece::kChord: sound.AddLevels(piece.levels.data(), piece.levels.size()); break;
    case Piece::kSilence: sound.AddSilence(piece.level_count); break;
    case Piece::kTone: sound.AddTone(piece.tone_hz, piece.level_count); break;
  }
}

TEST(SpeakerSound, TimeLineIsExactOverALongRun) {
  SpeakerSound sound;
  int64_t levels = 0;
  size_t samples = 0;
  int piece_number = 0;
  for (const Piece& piece : RandomRun(300, 7)) {
    Play(sound, piece);
    levels += static_cast<int64_t>(piece.level_count);
    if (++piece_number % 5 == 0) sound.Flush();
    samples += sound.TakePcm().size();
    if (piece_number % 5 == 0) EXPECT_EQ(static_cast<int64_t>(samples), PcmSamplesForLevels(levels));
    else EXPECT_LE(static_cast<int64_t>(samples), PcmSamplesForLevels(levels));
  }
  sound.Flush();
  samples += sound.TakePcm().size();
  EXPECT_EQ(static_cast<int64_t>(samples), PcmSamplesForLevels(levels));
  EXPECT_GT(levels, 200800);
}

TEST(SpeakerSound, PiecesJoinAsOneStream) {
  // The same run in one piece and in many: the joins leave no trace.
  std::vector<uint8_t> whole;
  std::vector<size_t> cuts;
  for (const Piece& piece : RandomRun(40, 11)) {
    if (piece.kind == Piece::kChord) whole.insert(whole.end(), piece.levels.begin(), piece.levels.end());
    else whole.insert(whole.end(), piece.level_count, 0);
    cuts.push_back(whole.size());
  }
  const std::vector<int16_t> expected = Render(whole);

  std::mt19937 random(3);
  SpeakerSound pieces;
  std::vector<int16_t> pcm;
  size_t from = 0;
  while (from < whole.size()) {
    const size_t count = std::min<size_t>(std::uniform_int_distribution<size_t>(0, 5000)(random), whole.size() - from);
    if (std::all_of(whole.begin() + from, whole.begin() + from + count, [](uint8_t l) { return l == 0; }))
      pieces.AddSilence(count);
    else pieces.AddLevels(whole.data() + from, count);
    from += count;
    const std::vector<int16_t> taken = pieces.TakePcm();
    pcm.insert(pcm.end(), taken.begin(), taken.end());
  }
  pieces.Flush();
  const std::vector<int16_t> rest = pieces.TakePcm();
  pcm.insert(pcm.end(), rest.begin(), rest.end());
  EXPECT_EQ(pcm, expected);

  // Flushing at the end of every chord changes nothing when silence follows.
  const std::vector<uint8_t> chord = ChordLevels({13, 0, 49, 0, 0}, 4, 1000);
  SpeakerSound flushed;
  std::vector<uint8_t> joined;
  for (int i = 0; i < 3; ++i) {
    flushed.AddLevels(chord.data(), chord.size());
    flushed.Flush();
    flushed.AddSilence(3000);
    joined.insert(joined.end(), chord.begin(), chord.end());
    joined.insert(joined.end(), 3000, 0);
  }
  flushed.Flush();
  EXPECT_EQ(flushed.TakePcm(), Render(joined));
}

TEST(SpeakerSound, SteadySoundHasNoOffsetAndDoesNotClip) {
  for (const ChordNotes& notes : {ChordNotes{49, 49, 49, 49, 49}, ChordNotes{1, 17, 30, 44, 58}}) {
    const std::vector<int16_t> pcm = Render(ChordLevels(notes, 1, kOneSecond));
    double sum = 0;
    int peak = 0;
    for (size_t i = 24000; i < pcm.size(); ++i) sum += pcm[i];
    for (int16_t sample : pcm) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_LT(std::abs(sum / 24000), 0.01 * peak);
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 32000);
  }
}

TEST(SpeakerSound, SilenceIsZero) {
  SpeakerSound sound;
  sound.AddSilence(1000000);
  sound.Flush();
  const std::vector<int16_t> pcm = sound.TakePcm();
  EXPECT_EQ(static_cast<int64_t>(pcm.size()), PcmSamplesForLevels(1000000));
  EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](int16_t s) { return s == 0; }));
}

TEST(SpeakerSound, DropSilencesAtOnce) {
  const std::vector<uint8_t> chord = ChordLevels({1, 17, 30, 44, 58}, 8, 2545);
  SpeakerSound sound;
  sound.AddLevels(chord.data(), chord.size());
  sound.Drop();
  EXPECT_TRUE(sound.TakePcm().empty());
  sound.AddSilence(20000);
  sound.Flush();
  const std::vector<int16_t> pcm = sound.TakePcm();
  EXPECT_FALSE(pcm.empty());
  EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](int16_t s) { return s == 0; }));
}

TEST(SpeakerSound, TimerToneSoundsAtTheTimersPitch) {
  // clang-format off
  const struct { int hz; int divisor; } tones[] = {{1000, 1193}, {500, 2386}, {250, 4773}};
  // clang-format on
  for (const auto& t : tones) {
    SpeakerSound sound;
    sound.AddTone(t.hz, kSpeakerLevelsPerSecond);
    sound.Flush();
    const std::vector<int16_t> pcm = sound.TakePcm();
    ASSERT_EQ(pcm.size(), 48000u);
    const double expected_hz = 1193182.0 / t.divisor;
    EXPECT_NEAR(PitchHz(pcm, 12000, 36000, expected_hz), expected_hz, expected_hz * 0.001) << t.hz;
  }

  // A tone added in pieces keeps its phase, as the timer keeps counting.
  SpeakerSound whole, pieces;
  whole.AddTone(1000, 30000);
  for (size_t count : {7, 12000, 993, 17000}) pieces.AddTone(1000, count);
  whole.Flush();
  pieces.Flush();
  EXPECT_EQ(whole.TakePcm(), pieces.TakePcm());

  SpeakerSound none;
  none.AddTone(0, 5000);
  none.Flush();
  const std::vector<int16_t> pcm = none.TakePcm();
  EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
