#include "platform/midi/midi_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cycle of 64 frames at 48 kHz (1333 us) from 1,000,000 us; the times are
// a server's, whose cycles are never exactly their nominal length.
TEST(MidiCycle, AMessageGoesAtTheFrameOfItsTimeOrWaitsForItsCycle) {
  constexpr int64_t kStart = 1'000'000, kNext = kStart + 1333;
  const struct {
    int64_t at_us;
    std::optional<uint32_t> frame;
  } cases[] = {
      {kStart, 0},              // at the cycle's start
      {kStart - 5'000, 0},      // past due: as soon as it can
      {kStart - 1'000'000, 0},  // long past due
      {kStart + 10, 0},         // nearer frame 0 than frame 1 (20.8 us)
      {kStart + 11, 1},
      {kStart + 666, 32},             // the middle
      {kStart + 1312, 63},            // the last frame
      {kStart + 1323, std::nullopt},  // nearer the next cycle's first frame
      {kNext, std::nullopt},          // the next cycle's first frame
      {kNext + 50'000, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameInCycle(c.at_us, kStart, kNext, 64), c.frame) << "at " << c.at_us - kStart << " us";
}

TEST(MidiCycle, ALongCycleSpreadsItsFramesOverItsOwnLength) {
  // 1024 frames lasting 21,400 us where 21,333 were due: frame 512 is at half of it.
  EXPECT_EQ(FrameInCycle(10'700, 0, 21'400, 1024), 512u);
  EXPECT_EQ(FrameInCycle(21'380, 0, 21'400, 1024), 1023u);
  EXPECT_EQ(FrameInCycle(21'390, 0, 21'400, 1024), std::nullopt);
  // Before the server's clock has run a cycle its times say nothing.
  EXPECT_EQ(FrameInCycle(10, 0, 0, 1024), std::nullopt);
  EXPECT_EQ(FrameInCycle(-10, 0, 0, 1024), 0u);
}

std::vector<HeldNotes::Message> Released(HeldNotes& held) {
  std::vector<HeldNotes::Message> offs;
  held.Release([&](const HeldNotes::Message& off) { offs.push_back(off); });
  return offs;
}

TEST(MidiCycle, EveryNoteStillHeldIsLetGoOnceAndNoOther) {
  HeldNotes held;
  EXPECT_FALSE(held.Any());
  EXPECT_TRUE(Released(held).empty());
  // clang-format off
  for (const HeldNotes::Message& sent : std::vector<HeldNotes::Message>{
           {0x90, 60, 96}, {0x90, 60, 96},  // the same note twice is held once
           {0x94, 127, 96},                 // channel 5, the top note
           {0x90, 62, 96}, {0x80, 62, 0},   // let go by a note-off
           {0x91, 64, 96}, {0x91, 64, 0},   // and by a note-on without velocity
           {0x80, 70, 0},                   // a note-off for a note never held
           {0xB0, 64, 127}, {0xC0, 5, 0}})  // the pedal, a program change: no notes
    // clang-format on
    held.Sent(sent);
  EXPECT_TRUE(held.Any());
  EXPECT_EQ(Released(held), (std::vector<HeldNotes::Message>{{0x80, 60, 0}, {0x84, 127, 0}}));
  EXPECT_FALSE(held.Any());
  EXPECT_TRUE(Released(held).empty());
}

}  // namespace
