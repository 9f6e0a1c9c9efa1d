// The band-limiting resampler inside SpeakerSound, on its own so that its two
// ways of working can be checked against each other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace speaker_filter {

// 48,000 / 200,800 reduces to 60 / 251: every output sample falls on one of
// 60 fixed positions (phases) between two levels.
constexpr int kPhaseCount = 60;  // output samples per kLevelStride levels
constexpr int kLevelStride = 251;
constexpr int kHalfTaps = 84;  // levels on either side of an output sample
constexpr int kTapCount = 2 * kHalfTaps;

// The sample at `phase` from the kTapCount levels around it, of any value.
float FilterLevels(int phase, const float* levels);
// The same for levels that are all 0 or 1, from eights[0], eights[8], ...
// eights[160] as PackEights makes them: by tables of partial sums, several
// times faster. Agrees with FilterLevels to float rounding.
float FilterEights(int phase, const uint8_t* eights);
// eights[i] = levels i to i + 7 (ones[i..i+7], each 0 or 1) as the bits of a
// byte, level i the lowest, for i < count; reads ones[0..count + 6].
void PackEights(const uint8_t* ones, size_t count, uint8_t* eights);
// Makes the tables that both take, if they are not made yet.
void MakeTables();

}  // namespace speaker_filter
