#include "app/tempo_keys.h"

#include <algorithm>

#include "app/status_line.h"
#include "music/calibration.h"

namespace {

constexpr double kTempoStep = 0.05;
constexpr double kTransStep = 0.1;
// Repeated decimal steps land a hair above or below the floor; a press that
// reaches it within this distance lands on it exactly.
constexpr double kFloorTolerance = 1e-9;

double StepDown(double value, double step) {
  const double lowered = value - step;
  return lowered <= kTimingFloor + kFloorTolerance ? kTimingFloor : lowered;
}

void Recalibrate() {
  Calibrate(Timing.Tempo, Timing.Trans);
  ComposeStatusLine();
}

}  // namespace

void RaiseTempo() {
  Timing.Tempo = std::min(Timing.Tempo + kTempoStep, kTempoCeiling);
  Recalibrate();
}

void LowerTempo() {
  Timing.Tempo = StepDown(Timing.Tempo, kTempoStep);
  Recalibrate();
}

void RaiseTrans() {
  Timing.Trans = std::min(Timing.Trans + kTransStep, kTransCeiling);
  Recalibrate();
}

void LowerTrans() {
  Timing.Trans = StepDown(Timing.Trans, kTransStep);
  Recalibrate();
}
