/*
 * Turns a tick count, a tempo and a transposition into the Timing record's loop count per chord
 * and its note shift. Calibrate uses the fixed reference tick count from MeasureTick.
 * ReachableTiming checks a new tempo or transposition value before it is used.
 */
#include "music/calibration.h"

#include <algorithm>
#include <cmath>

#include "toolkit/program_records.h"

PROGRAM_RECORD(TempoState, Timing);

namespace {

constexpr double kLoopCountFactor = 0.19090909;  // 21/110, as the original wrote it
constexpr double kPitchNumerator = 55600;
constexpr double kPitchExponent = 0.86094;
constexpr double kMaxLoopCount = 65535;

// NaN and anything below the floor become the floor.
double AtLeastFloor(double value) { return std::max(kTimingFloor, value); }

// Rounds halves upward: 2.5 becomes 3 and -2.5 becomes -2.
double HalvesUp(double value) { return std::floor(value + 0.5); }

}  // namespace

int32_t MeasureTick() { return kReferenceTickCount; }

int PitchCompensation(int32_t tick_count, double trans) {
  // A tick count below 1 is taken as 1, so the logarithm is defined.
  const double ticks = std::max<int32_t>(tick_count, 1);
  // exp(k * log(t)) is t raised to the power k.
  const double x = kPitchNumerator / std::exp(kPitchExponent * std::log(ticks)) / AtLeastFloor(trans);
  // The cap keeps the int conversion in range when the transposition is near the floor.
  return static_cast<int>(std::min(HalvesUp(x), 1e6));
}

void CalibrateFromTicks(int32_t tick_count, double tempo, double trans) {
  Timing.TickCount = tick_count;
  // For example, a tick count of 1100 at tempo 1 gives about 209.99999, which rounds to 210.
  const double loop_count = HalvesUp(tick_count * kLoopCountFactor / AtLeastFloor(tempo));
  Timing.ChordLoopCount = static_cast<uint16_t>(std::clamp(loop_count, 1.0, kMaxLoopCount));
  // Masking with ~3 clears the low two bits, so the shift is a multiple of 4 (37 becomes 36)
  // before the cap is applied.
  Timing.NoteShift = std::min(PitchCompensation(tick_count, trans) & ~3, kMaxNoteShift);
}

void Calibrate(double tempo, double trans) { CalibrateFromTicks(MeasureTick(), tempo, trans); }

double ReachableTiming(double value, double old, double ceiling) {
  // NaN, zero, negative and infinite values keep the old value; any other value is clamped between
  // the floor and the ceiling.
  if (!(value > 0) || !std::isfinite(value)) return old;
  return std::clamp(value, kTimingFloor, ceiling);
}
