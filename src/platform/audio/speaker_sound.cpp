#include "platform/audio/speaker_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/platform.h"

// The speaker signal is band-limited and resampled in one step by a polyphase
// windowed-sinc filter. 48,000 / 200,800 reduces to 60 / 251, so every output
// sample falls on one of 60 fixed positions between two levels and the filter
// is exact: no interpolation of coefficients, no drift of the time line.

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr int kPhaseCount = 60;     // output samples per kLevelStride levels
constexpr int kLevelStride = 251;
static_assert(kPcmSamplesPerSecond * kLevelStride == kSpeakerLevelsPerSecond * kPhaseCount);

// Flat to 20 kHz, at least 100 dB down from 28 kHz: what lies between 24 and
// 28 kHz folds to 20 to 24 kHz, above hearing. A Kaiser window of beta 10.06
// gives the 100 dB, and 168 taps at the level rate the 8 kHz transition.
constexpr double kCutoffHz = 24000;
constexpr double kKaiserBeta = 10.06;
constexpr int kHalfTaps = 84;  // levels on either side of an output sample
constexpr int kTapCount = 2 * kHalfTaps;

// A level of 1 against 0 spans half the 16-bit range.
constexpr double kPcmPerLevel = 16384;

// The PC's timer runs at this rate; its tone is this divided by a 16-bit count.
constexpr double kTimerHz = 1193182;
constexpr double kTimerCountsPerLevel = kTimerHz / kSpeakerLevelsPerSecond;

// Levels are taken in chunks of this size, so a long silence or tone needs little memory.
constexpr size_t kChunkLevels = 1 << 16;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

using PhaseTaps = std::array<std::array<float, kTapCount>, kPhaseCount>;

// taps[phase][i] weighs level n0 - kHalfTaps + 1 + i for the output sample that
// lies phase / kPhaseCount of a level after level n0.
PhaseTaps MakeTaps() {
  const double cutoff = kCutoffHz / kSpeakerLevelsPerSecond;  // cycles per level
  PhaseTaps taps{};
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    double sum = 0;
    std::array<double, kTapCount> row{};
    for (int i = 0; i < kTapCount; ++i) {
      const double t = static_cast<double>(phase) / kPhaseCount + kHalfTaps - 1 - i;  // levels from the sample
      const double arg = 2 * kPi * cutoff * t;
      const double sinc = t == 0 ? 2 * cutoff : std::sin(arg) / (kPi * t);
      const double r = t / kHalfTaps;
      const double window = r * r < 1 ? BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / BesselI0(kKaiserBeta) : 0;
      row[i] = sinc * window;
      sum += row[i];
    }
    // Every phase passes a steady level unchanged; otherwise a constant
    // signal would carry a 800 Hz ripple from the cycle of phases.
    for (int i = 0; i < kTapCount; ++i) taps[phase][i] = static_cast<float>(row[i] / sum);
  }
  return taps;
}

const PhaseTaps& Taps() {
  static const PhaseTaps taps = MakeTaps();
  return taps;
}

float Dot(const float* taps, const float* levels) {
  float sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < kTapCount; i += 4)
    for (int j = 0; j < 4; ++j) sum[j] += taps[i + j] * levels[i + j];
  return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}
static_assert(kTapCount % 4 == 0);

// Rounds of the timer's counter during which the tone output is high, from
// the start of the tone to counter position `count`. The timer's square-wave
// mode holds the output high for the larger half of an odd count.
double ToneHighCounts(double count, int divisor) {
  const int high = (divisor + 1) / 2;
  const double periods = std::floor(count / divisor);
  return periods * high + std::min(count - periods * divisor, static_cast<double>(high));
}

int ToneDivisor(int frequency_hz) {
  return static_cast<int>(std::clamp(std::lround(kTimerHz / frequency_hz), 2L, 65535L));
}

}  // namespace

int64_t PcmSamplesForLevels(int64_t level_count) {
  return (level_count * kPhaseCount + kLevelStride / 2) / kLevelStride;
}

struct SpeakerSound::Impl {
  // Input levels still needed by the filter; levels[0] is level number first_level.
  // The time line starts with kHalfTaps levels of silence, so the first output
  // sample has all the history it reads.
  std::vector<float> levels = std::vector<float>(kHalfTaps, 0.0f);
  int64_t first_level = -kHalfTaps;
  int64_t level_count = 0;         // levels added in all
  int64_t last_sounding = -1;      // the last level that was not 0
  int64_t sample_count = 0;        // samples made in all
  double dc_in = 0, dc_out = 0;    // the DC blocker's last input and output
  std::vector<int16_t> pcm;
  int tone_hz = 0;                 // the tone being added, 0 when none
  int64_t tone_levels = 0;         // levels of it added so far

  // Appends n levels, value(i) for i = 0..n-1, producing the samples they complete.
  template <typename Value>
  void Append(size_t n, Value value) {
    for (size_t done = 0; done < n;) {
      const size_t chunk = std::min(kChunkLevels, n - done);
      const size_t base = levels.size();
      levels.resize(base + chunk);
      for (size_t i = 0; i < chunk; ++i) {
        const float level = value(done + i);
        levels[base + i] = level;
        if (level != 0) last_sounding = level_count + static_cast<int64_t>(i);
      }
      level_count += static_cast<int64_t>(chunk);
      done += chunk;
      // A sample needs kHalfTaps levels after its position.
      const int64_t complete = level_count - kHalfTaps;
      Produce(complete <= 0 ? 0 : (complete * kPhaseCount + kLevelStride - 1) / kLevelStride);
      Trim();
    }
  }

  void Produce(int64_t sample_limit) {
    const PhaseTaps& taps = Taps();
    for (; sample_count < sample_limit; ++sample_count) {
      const int64_t position = sample_count * kLevelStride;
      const int64_t first = position / kPhaseCount - kHalfTaps + 1;  // the first level the sample reads
      const float level = first > last_sounding
                              ? 0.0f
                              : Dot(taps[position % kPhaseCount].data(), &levels[first - first_level]);
      dc_out = level - dc_in + kDcBlockerPole * dc_out;
      dc_in = level;
      const double value = std::round(dc_out * kPcmPerLevel);
      pcm.push_back(static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
    }
  }

  // Forgets the levels that no sample still to come reads.
  void Trim() {
    const int64_t keep_from = sample_count * kLevelStride / kPhaseCount - kHalfTaps + 1;
    if (keep_from <= first_level) return;
    levels.erase(levels.begin(), levels.begin() + (keep_from - first_level));
    first_level = keep_from;
  }
};

SpeakerSound::SpeakerSound() : impl_(std::make_unique<Impl>()) {}
SpeakerSound::~SpeakerSound() = default;

void SpeakerSound::AddLevels(const uint8_t* levels, size_t count) {
  impl_->tone_hz = 0;
  impl_->Append(count, [levels](size_t i) { return levels[i] ? 1.0f : 0.0f; });
}

void SpeakerSound::AddTone(int frequency_hz, size_t level_count) {
  if (frequency_hz <= 0) return AddSilence(level_count);
  Impl& s = *impl_;
  if (frequency_hz != s.tone_hz) {
    s.tone_hz = frequency_hz;
    s.tone_levels = 0;
  }
  // Each level is the share of its time that the tone output is high, so the
  // tone's edges fall between levels where the timer put them.
  const int divisor = ToneDivisor(frequency_hz);
  const int64_t start = s.tone_levels;
  s.Append(level_count, [start, divisor](size_t i) {
    const double from = static_cast<double>(start + static_cast<int64_t>(i)) * kTimerCountsPerLevel;
    const double high = ToneHighCounts(from + kTimerCountsPerLevel, divisor) - ToneHighCounts(from, divisor);
    return static_cast<float>(high / kTimerCountsPerLevel);
  });
  s.tone_levels += static_cast<int64_t>(level_count);
}

void SpeakerSound::AddSilence(size_t level_count) {
  impl_->tone_hz = 0;
  impl_->Append(level_count, [](size_t) { return 0.0f; });
}

void SpeakerSound::Flush() {
  // The speaker is off after the last level, so the samples up to the present
  // can be finished now; the silence they read ahead is not kept.
  Impl& s = *impl_;
  const size_t kept = s.levels.size();
  s.levels.resize(kept + kTapCount, 0.0f);
  s.Produce(PcmSamplesForLevels(s.level_count));
  s.levels.resize(kept);
  s.Trim();
}

void SpeakerSound::Drop() {
  Impl& s = *impl_;
  s.pcm.clear();
  std::fill(s.levels.begin(), s.levels.end(), 0.0f);
  s.last_sounding = -1;
  s.dc_in = s.dc_out = 0;
  s.tone_hz = 0;
}

std::vector<int16_t> SpeakerSound::TakePcm() {
  std::vector<int16_t> taken;
  taken.swap(impl_->pcm);
  return taken;
}
