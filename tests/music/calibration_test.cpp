#include "music/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override { Timing = TempoState{}; }
  void TearDown() override { Timing = TempoState{}; }
};

TEST_F(CalibrationTest, WorkedTableOfMachines) {
  // clang-format off
  const struct { int32_t tick_count; uint16_t chord_loop_count; int x; int note_shift; } rows[] = {
      // clang-format on
      {1000, 127, 43, 40}, {5000, 636, 11, 8}, {10000, 1273, 6, 4}, {20000, 2545, 3, 0}, {100000, 12727, 1, 0},
  };
  for (const auto& row : rows) {
    CalibrateFromTicks(row.tick_count, 1.5, 3.4);
    EXPECT_EQ(Timing.TickCount, row.tick_count);
    EXPECT_EQ(Timing.ChordLoopCount, row.chord_loop_count) << row.tick_count;
    EXPECT_EQ(PitchCompensation(row.tick_count, 3.4), row.x) << row.tick_count;
    EXPECT_EQ(Timing.NoteShift, row.note_shift) << row.tick_count;
  }
}

TEST_F(CalibrationTest, OurMachineMeasuresAsTheReference) {
  Timing.ChordLoopCount = 0;
  Timing.NoteShift = 12;
  Calibrate(1.5, 3.4);
  EXPECT_EQ(Timing.TickCount, 20000);
  EXPECT_EQ(Timing.ChordLoopCount, 2545);
  EXPECT_EQ(Timing.NoteShift, 0);
  EXPECT_EQ(TempoState{}.ChordLoopCount, Timing.ChordLoopCount);  // the start values agree
}

TEST_F(CalibrationTest, CountsStayInsideTheirRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int32_t tick_count;
    double tempo, trans;
    uint16_t chord_loop_count;
    int note_shift;
  } cases[] = {
      {20000, 1e9, 3.4, 1, 0},        // a huge tempo: one iteration per unit, never 0
      {100000, 0.1, 3.4, 65535, 0},   // a fast machine at the lowest tempo
      {20000, 0.1, 0.1, 38182, 104},  // the floors; the shift stops where the table ends
      {20000, 0.0, 0.0, 38182, 104},  // below the floors counts as the floors
      {20000, -2.0, -1.0, 38182, 104}, {20000, nan, nan, 38182, 104},
      {1000, 1.5, 0.5, 127, 104},  // a slow machine with a small Trans
      {0, 1.5, 3.4, 1, 104},       // no measurement at all
  };
  for (const auto& c : cases) {
    CalibrateFromTicks(c.tick_count, c.tempo, c.trans);
    EXPECT_EQ(Timing.ChordLoopCount, c.chord_loop_count) << c.tick_count << " " << c.tempo << " " << c.trans;
    EXPECT_EQ(Timing.NoteShift, c.note_shift) << c.tick_count << " " << c.tempo << " " << c.trans;
  }
}

TEST_F(CalibrationTest, LoweringTransRaisesNoteShiftInStepsOfFour) {
  int last_shift = 0;
  for (int tenths = 50; tenths >= 1; --tenths) {
    CalibrateFromTicks(5000, 1.5, tenths / 10.0);
    EXPECT_EQ(Timing.NoteShift % 4, 0) << tenths;
    EXPECT_GE(Timing.NoteShift, last_shift) << tenths;
    last_shift = Timing.NoteShift;
  }
  EXPECT_EQ(last_shift, 104);
  // On our fast machine small changes of Trans change nothing audible.
  for (double trans : {3.2, 3.3, 3.4, 3.5, 5.0, 30.0}) {
    Calibrate(1.5, trans);
    EXPECT_EQ(Timing.NoteShift, 0) << trans;
  }
}

}  // namespace
