#include "app/tempo_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "app/status_line.h"
#include "grid/grid_display.h"
#include "music/calibration.h"
#include "test_support.h"

namespace {

// The tempo keys recalibrate and show the new value on the status line at once.
struct TempoKeys : HeadlessMachine {
  TempoKeys() { StartGraphics(); }
  static bool Shows(const std::string& text) { return StatusLine.StatusText.find(text) != std::string::npos; }
};

TEST(TempoKeysTest, RaiseTempoAndTrans) {
  TempoKeys machine;
  RaiseTempo();
  EXPECT_DOUBLE_EQ(Timing.Tempo, 1.55);
  EXPECT_EQ(Timing.ChordLoopCount, 2463);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 155 Trans 34 ")) << StatusLine.StatusText;
  RaiseTrans();
  EXPECT_DOUBLE_EQ(Timing.Trans, 3.5);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 155 Trans 35 ")) << StatusLine.StatusText;
}

TEST(TempoKeysTest, LowerTempoStopsExactlyAtItsFloor) {
  TempoKeys machine;
  for (int press = 1; press <= 27; ++press) LowerTempo();
  EXPECT_GT(Timing.Tempo, 0.1);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 15 Trans")) << StatusLine.StatusText;
  LowerTempo();  // the 28th press
  EXPECT_EQ(Timing.Tempo, 0.1);
  EXPECT_EQ(Timing.ChordLoopCount, 38182);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 10 Trans 34 ")) << StatusLine.StatusText;
  LowerTempo();
  EXPECT_EQ(Timing.Tempo, 0.1);
  RaiseTempo();
  EXPECT_DOUBLE_EQ(Timing.Tempo, 0.15);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 15 Trans")) << StatusLine.StatusText;
}

// The last tempo at which a duration unit still holds a loop round, and a
// Trans far past any effect: the keys go no further, as a drawing's timing
// line cannot either.
TEST(TempoKeysTest, RaiseStopsAtTheCeiling) {
  TempoKeys machine;
  Timing.Tempo = kTempoCeiling - 0.02;
  Timing.Trans = kTransCeiling - 0.05;
  RaiseTempo();
  RaiseTrans();
  EXPECT_EQ(Timing.Tempo, kTempoCeiling);
  EXPECT_EQ(Timing.Trans, kTransCeiling);
  EXPECT_EQ(Timing.ChordLoopCount, 1);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 763600 Trans 100000 ")) << StatusLine.StatusText;
  RaiseTempo();
  RaiseTrans();
  EXPECT_EQ(Timing.Tempo, kTempoCeiling);
  EXPECT_EQ(Timing.Trans, kTransCeiling);
}

TEST(TempoKeysTest, LowerTransStopsExactlyAtItsFloor) {
  TempoKeys machine;
  for (int press = 1; press <= 32; ++press) LowerTrans();
  EXPECT_GT(Timing.Trans, 0.1);
  EXPECT_TRUE(TempoKeys::Shows("Trans 2 ")) << StatusLine.StatusText;
  LowerTrans();  // the 33rd press
  EXPECT_EQ(Timing.Trans, 0.1);
  EXPECT_TRUE(TempoKeys::Shows("Tempo: 150 Trans 1 ")) << StatusLine.StatusText;
  EXPECT_EQ(Timing.NoteShift, 104);
  LowerTrans();
  EXPECT_EQ(Timing.Trans, 0.1);
  EXPECT_TRUE(TempoKeys::Shows("Trans 1 ")) << StatusLine.StatusText;
}

}  // namespace
