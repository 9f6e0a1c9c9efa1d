#include "music/calibration.h"

#include <algorithm>
#include <cmath>

#include "app/status_line.h"

TempoState Timing;

namespace {

constexpr double kLoopCountFactor = 0.19090909;  // 21/110, as the original wrote it
constexpr double kPitchNumerator = 55600;
constexpr double kPitchExponent = 0.86094;
constexpr double kMaxLoopCount = 65535;

constexpr double kTempoStep = 0.05;
constexpr double kTransStep = 0.1;
// Repeated decimal steps land a hair above or below the floor; a press that
// reaches it within this distance lands on it exactly.
constexpr double kFloorTolerance = 1e-9;

// NaN and anything below the floor become the floor.
double AtLeastFloor(double value) { return std::max(kTimingFloor, value); }

double HalvesUp(double value) { return std::floor(value + 0.5); }

double StepDown(double value, double step) {
  const double lowered = value - step;
  return lowered <= kTimingFloor + kFloorTolerance ? kTimingFloor : lowered;
}

void Recalibrate() {
  Calibrate(Timing.Tempo, Timing.Trans);
  ComposeStatusLine();
}

}  // namespace

int32_t MeasureTick() { return kReferenceTickCount; }

int PitchCompensation(int32_t tick_count, double trans) {
  const double ticks = std::max<int32_t>(tick_count, 1);
  const double x = kPitchNumerator / std::exp(kPitchExponent * std::log(ticks)) / AtLeastFloor(trans);
  return static_cast<int>(std::min(HalvesUp(x), 1e6));
}

void CalibrateFromTicks(int32_t tick_count, double tempo, double trans) {
  Timing.TickCount = tick_count;
  const double loop_count = HalvesUp(tick_count * kLoopCountFactor / AtLeastFloor(tempo));
  Timing.ChordLoopCount = static_cast<uint16_t>(std::clamp(loop_count, 1.0, kMaxLoopCount));
  Timing.NoteShift = std::min(PitchCompensation(tick_count, trans) & ~3, kMaxNoteShift);
}

void Calibrate(double tempo, double trans) { CalibrateFromTicks(MeasureTick(), tempo, trans); }

void RaiseTempo() {
  Timing.Tempo += kTempoStep;
  Recalibrate();
}

void LowerTempo() {
  Timing.Tempo = StepDown(Timing.Tempo, kTempoStep);
  Recalibrate();
}

void RaiseTrans() {
  Timing.Trans += kTransStep;
  Recalibrate();
}

void LowerTrans() {
  Timing.Trans = StepDown(Timing.Trans, kTransStep);
  Recalibrate();
}
