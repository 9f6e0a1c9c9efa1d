#include "platform/audio/speaker_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/speaker_filter.h"
#include "platform/platform.h"

namespace {

using speaker_filter::kHalfTaps;
using speaker_filter::kLevelStride;
using speaker_filter::kPhaseCount;
using speaker_filter::kTapCount;

// A level of 1 against 0 spans half the 16-bit range.
constexpr double kPcmPerLevel = 16384;

// The PC's timer runs at this rate; its tone is this divided by a 16-bit count.
constexpr double kTimerHz = 1193182;
constexpr double kTimerCountsPerLevel = kTimerHz / kSpeakerLevelsPerSecond;

// Levels are taken in chunks of this size (1.3 s), so a long silence or tone
// needs little memory. A chunk goes through the filter's tables once, phase by
// phase, so a player's longest chord (0.5 s) fits in one.
constexpr size_t kChunkLevels = 1 << 18;

// Rounds of the timer's counter during which the tone output is high, from
// the start of the tone to counter position `count`. The timer's square-wave
// mode holds the output high for the larger half of an odd count.
double ToneHighCounts(double count, int divisor) {
  const int high = (divisor + 1) / 2;
  const double periods = std::floor(count / divisor);
  return periods * high + std::min(count - periods * divisor, static_cast<double>(high));
}

// Rounded half away from zero, as std::round, and clamped to 16 bits; without
// the call into the maths library.
int16_t Pcm(double value) {
  const double clamped = std::clamp(value, -32768.0, 32767.0);
  const auto whole = static_cast<int>(clamped);  // towards zero
  const double rest = clamped - whole;           // exact
  return static_cast<int16_t>(whole + (rest >= 0.5) - (rest <= -0.5));
}

int ToneDivisor(int frequency_hz) {
  return static_cast<int>(std::clamp(std::lround(kTimerHz / frequency_hz), 2L, 65535L));
}

}  // namespace

int64_t PcmSamplesForLevels(int64_t level_count) {
  return (level_count * kPhaseCount + kLevelStride / 2) / kLevelStride;
}

struct SpeakerSound::Impl {
  // Input levels still needed by the filter, one byte each, 1 for a level of 1
  // and 0 otherwise; ones[0] is level number first_level. The time line starts
  // with kHalfTaps levels of silence, so the first sample has all the history it reads.
  std::vector<uint8_t> ones = std::vector<uint8_t>(kHalfTaps, 0);
  // The levels neither 0 nor 1 (a tone's edges) among them, in order.
  struct Between {
    int64_t number;
    float level;
  };
  std::vector<Between> between;
  int64_t first_level = -kHalfTaps;
  int64_t level_count = 0;       // levels added in all
  int64_t last_sounding = -1;    // the last level that was not 0
  int64_t sample_count = 0;      // samples made in all
  double dc_in = 0, dc_out = 0;  // the DC blocker's last input and output
  std::vector<int16_t> pcm;
  int tone_hz = 0;              // the tone being added, 0 when none
  int64_t tone_levels = 0;      // levels of it added so far
  std::vector<uint8_t> eights;  // ones packed for the filter (PackEights), made by Produce
  std::vector<float> filtered;  // Produce's samples before the DC blocker

  // Appends n levels, value(i) for i = 0..n-1, from 0 to 1, producing the
  // samples they complete. A value of type bool makes the fastest loop.
  template <typename Value>
  void Append(size_t n, Value value) {
    for (size_t done = 0; done < n;) {
      const size_t chunk = std::min(kChunkLevels, n - done);
      const size_t base = ones.size();
      ones.resize(base + chunk);
      uint8_t* const added = &ones[base];
      for (size_t i = 0; i < chunk; ++i) {
        const auto level = value(done + i);
        added[i] = level == 1;
        if (level != 0 && level != 1)
          between.push_back({level_count + static_cast<int64_t>(i), static_cast<float>(level)});
      }
      for (size_t i = chunk; i-- > 0;)
        if (added[i] != 0) {
          last_sounding = level_count + static_cast<int64_t>(i);
          break;
        }
      if (!between.empty()) last_sounding = std::max(last_sounding, between.back().number);
      level_count += static_cast<int64_t>(chunk);
      done += chunk;
      // A sample needs kHalfTaps levels after its position.
      const int64_t complete = level_count - kHalfTaps;
      Produce(complete <= 0 ? 0 : (complete * kPhaseCount + kLevelStride - 1) / kLevelStride);
      Trim();
    }
  }

  // The filter's output for the sample that reads levels first to first + kTapCount - 1.
  float Filtered(int phase, int64_t first) const {
    if (first > last_sounding) return 0;
    const size_t at = static_cast<size_t>(first - first_level);
    if (between.empty() || between.back().number < first) return speaker_filter::FilterEights(phase, &eights[at]);
    const uint8_t* window = &ones[at];
    std::array<float, kTapCount> levels;
    std::copy(window, window + kTapCount, levels.begin());
    auto it = std::lower_bound(between.begin(), between.end(), first,
                               [](const Between& b, int64_t number) { return b.number < number; });
    for (; it != between.end() && it->number < first + kTapCount; ++it) levels[it->number - first] = it->level;
    return speaker_filter::FilterLevels(phase, levels.data());
  }

  void Produce(int64_t sample_limit) {
    const int64_t count = sample_limit - sample_count;
    if (count <= 0) return;
    filtered.resize(static_cast<size_t>(count));
    eights.resize(ones.size() - 7);
    speaker_filter::PackEights(ones.data(), eights.size(), eights.data());
    // The samples of one phase at a time, which keeps that phase's tables in
    // the cache: a sample kPhaseCount later has the same phase.
    for (int64_t start = 0; start < std::min<int64_t>(count, kPhaseCount); ++start) {
      const int64_t position = (sample_count + start) * kLevelStride;
      const int phase = static_cast<int>(position % kPhaseCount);
      int64_t first = position / kPhaseCount - kHalfTaps + 1;  // the first level the sample reads
      for (int64_t i = start; i < count; i += kPhaseCount, first += kLevelStride)
        filtered[static_cast<size_t>(i)] = Filtered(phase, first);
    }
    const size_t made = pcm.size();
    pcm.resize(made + filtered.size());
    for (size_t i = 0; i < filtered.size(); ++i) {
      dc_out = filtered[i] - dc_in + kDcBlockerPole * dc_out;
      dc_in = filtered[i];
      pcm[made + i] = Pcm(dc_out * kPcmPerLevel);
    }
    sample_count = sample_limit;
  }

  // Forgets the levels that no sample still to come reads.
  void Trim() {
    const int64_t keep_from = sample_count * kLevelStride / kPhaseCount - kHalfTaps + 1;
    if (keep_from <= first_level) return;
    ones.erase(ones.begin(), ones.begin() + (keep_from - first_level));
    between.erase(between.begin(), std::find_if(between.begin(), between.end(),
                                                [keep_from](const Between& b) { return b.number >= keep_from; }));
    first_level = keep_from;
  }
};

SpeakerSound::SpeakerSound() : impl_(std::make_unique<Impl>()) {}
SpeakerSound::~SpeakerSound() = default;

void SpeakerSound::AddLevels(const uint8_t* levels, size_t count) {
  impl_->tone_hz = 0;
  impl_->Append(count, [levels](size_t i) { return levels[i] != 0; });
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
  impl_->Append(level_count, [](size_t) { return false; });
}

void SpeakerSound::Flush() {
  // The speaker is off after the last level, so the samples up to the present
  // can be finished now; the silence they read ahead is not kept.
  Impl& s = *impl_;
  const size_t kept = s.ones.size();
  s.ones.resize(kept + kTapCount, 0);
  s.Produce(PcmSamplesForLevels(s.level_count));
  s.ones.resize(kept);
  s.Trim();
}

void SpeakerSound::Drop() {
  Impl& s = *impl_;
  s.pcm.clear();
  std::fill(s.ones.begin(), s.ones.end(), 0);
  s.between.clear();
  s.last_sounding = -1;
  s.dc_in = s.dc_out = 0;
  s.tone_hz = 0;
}

std::vector<int16_t> SpeakerSound::TakePcm() {
  std::vector<int16_t> taken;
  taken.swap(impl_->pcm);
  return taken;
}

void SpeakerSound::MakeTables() { speaker_filter::MakeTables(); }
