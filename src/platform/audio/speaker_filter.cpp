#include "platform/audio/speaker_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/audio/speaker_sound.h"
#include "platform/platform.h"

// A polyphase windowed-sinc filter band-limits the speaker signal and
// resamples it in one step. The phases are exact: no interpolation of
// coefficients, no drift of the time line.

namespace speaker_filter {
namespace {

static_assert(kPcmSamplesPerSecond * kLevelStride == kSpeakerLevelsPerSecond * kPhaseCount);

constexpr double kPi = 3.14159265358979323846;

// Flat to 20 kHz, at least 100 dB down from 28 kHz: what lies between 24 and
// 28 kHz folds to 20 to 24 kHz, above hearing. A Kaiser window of beta 10.06
// gives the 100 dB, and 168 taps at the level rate the 8 kHz transition.
constexpr double kCutoffHz = 24000;
constexpr double kKaiserBeta = 10.06;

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

// Levels of 0 and 1 taken eight at a time are a byte, and the byte picks the
// sum of their eight taps from a table: 21 look-ups in place of 168
// multiply-adds. The tables take 60 x 21 x 256 floats (1.3 MB), so samples
// are best made one phase at a time.
constexpr int kGroupLevels = 8;
constexpr int kGroupCount = kTapCount / kGroupLevels;
constexpr int kGroupValues = 1 << kGroupLevels;
static_assert(kTapCount % kGroupLevels == 0);

using GroupSums = std::array<std::array<std::array<float, kGroupValues>, kGroupCount>, kPhaseCount>;

std::unique_ptr<GroupSums> MakeGroupSums() {
  const PhaseTaps& taps = Taps();
  auto sums = std::make_unique<GroupSums>();
  for (int phase = 0; phase < kPhaseCount; ++phase)
    for (int group = 0; group < kGroupCount; ++group) {
      const float* group_taps = &taps[phase][static_cast<size_t>(group) * kGroupLevels];
      // Each sum is a smaller one plus one tap: that of its highest bit.
      std::array<double, kGroupValues> exact{};
      for (int bit = 0; bit < kGroupLevels; ++bit)
        for (int below = 0; below < 1 << bit; ++below) exact[(1 << bit) | below] = exact[below] + group_taps[bit];
      std::copy(exact.begin(), exact.end(), (*sums)[phase][group].begin());
    }
  return sums;
}

const GroupSums& Sums() {
  static const std::unique_ptr<GroupSums> sums = MakeGroupSums();
  return *sums;
}

}  // namespace

float FilterLevels(int phase, const float* levels) {
  const float* taps = Taps()[phase].data();
  float sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < kTapCount; i += 4)
    for (int j = 0; j < 4; ++j) sum[j] += taps[i + j] * levels[i + j];
  return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}
static_assert(kTapCount % 4 == 0);

float FilterEights(int phase, const uint8_t* eights) {
  const auto& sums = Sums()[phase];
  // Three running sums, so that the additions do not wait on each other.
  float a = 0, b = 0, c = 0;
  for (int group = 0; group < kGroupCount; group += 3, eights += static_cast<ptrdiff_t>(3) * kGroupLevels) {
    a += sums[group][eights[0]];
    b += sums[group + 1][eights[kGroupLevels]];
    c += sums[group + 2][eights[static_cast<ptrdiff_t>(2) * kGroupLevels]];
  }
  return a + b + c;
}
static_assert(kGroupCount % 3 == 0);

// The multiply moves byte k's bit to bit 56 + k, and no two of its products overlap.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
void PackEights(const uint8_t* ones, size_t count, uint8_t* eights) {
  for (size_t i = 0; i < count; ++i) {
    uint64_t bytes;
    std::memcpy(&bytes, ones + i, sizeof bytes);
    eights[i] = static_cast<uint8_t>((bytes * 0x0102040810204080u) >> 56);
  }
}

void MakeTables() { Sums(); }

}  // namespace speaker_filter
