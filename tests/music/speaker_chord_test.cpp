/*
 * Checks how five chord notes become speaker port writes and speaker levels. ChordPortBytes writes
 * one byte per voice in each loop iteration, for duration x ChordLoopCount iterations, then one
 * closing byte. SpeakerChord passes the platform one level per write, 1 for the high byte and 0
 * otherwise, without the closing byte. The fixture installs a recording platform in SetUp and
 * removes it in TearDown. It also resets Timing on both sides, so changes to NoteShift or
 * ChordLoopCount in one test do not reach the next.
 */
#include "music/speaker_chord.h"

#include <gtest/gtest.h>

#include "music/calibration.h"
#include "platform/machine.h"

namespace {

// A machine that only keeps the speaker levels it is given.
class SpeakerRecorder : public Platform {
 public:
  // One entry per SpeakerLevels call, that is, per chord sounded.
  std::vector<std::vector<uint8_t>> chords;

  void SpeakerLevels(const std::vector<uint8_t>& levels) override { chords.push_back(levels); }
  // Every other override does nothing or returns a default, so speaker levels are the only thing
  // these tests observe.
  void SpeakerTone(int) override {}
  void SpeakerOff() override {}
  AdapterAnswer DetectAdapter() override { return {}; }
  void AttachScreen(const raster::Raster*) override {}
  bool KeyWaiting() override { return false; }
  uint8_t ReadKeyByte() override { return 0; }
  int SecondsOfDay() override { return 0; }
  void DelayMs(int) override {}
  bool MousePresent() override { return false; }
  MouseState Mouse() override { return {}; }
  uint32_t RandomSeed() override { return 0; }
  TextSink& Console() override { return console_; }

 private:
  StringSink console_;
};

class SpeakerChordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Timing = TempoState{};
    UsePlatform(&speaker);
  }
  void TearDown() override {
    UsePlatform(nullptr);
    Timing = TempoState{};
  }

  // The bytes one voice wrote, one per loop iteration.
  static std::vector<uint8_t> Voice(const std::vector<uint8_t>& bytes, int voice) {
    std::vector<uint8_t> writes;
    // Writes are interleaved voice by voice, so a voice's bytes are every kVoiceCount-th one; i +
    // 1 < size leaves out the closing byte. For example, 501 bytes give indices 0, 5, ..., 495 for
    // voice 0.
    for (size_t i = voice; i + 1 < bytes.size(); i += kVoiceCount) writes.push_back(bytes[i]);
    return writes;
  }

  // The first loop iteration in which a voice drove the speaker high.
  static size_t FirstHigh(const std::vector<uint8_t>& voice) {
    for (size_t i = 0; i < voice.size(); ++i)
      if (voice[i] == kSpeakerHighByte) return i;
    // Returns the size when the voice never went high, which callers use to mean "silent".
    return voice.size();
  }

  SpeakerRecorder speaker;
};

TEST_F(SpeakerChordTest, NoteStepsFollowTheTableAndNoteShift) {
  // clang-format off
  const struct { int note_shift; int16_t note; uint16_t step; } cases[] = {
      {0, 49, 718},   {0, 1, 44},      {4, 49, 905},    {0, 60, 1356},  {0, 107, 20488},
      {0, 0, 0},      {4, 0, 0},       {0, -1, 0},      // silent voices, also an empty cell's note
      // clang-format on
      {0, 127, 20488},
      {4, 103, 20488},
      {4, 102, 19328},
      {104, 1, 18248},
      {104, 60, 20488},
  };
  // The step comes from the note table with NoteShift applied. Notes of 0 or below give 0, and
  // high notes stop at 20488: with shift 4, note 103 reaches it but 102 does not.
  for (const auto& c : cases) {
    Timing.NoteShift = c.note_shift;
    EXPECT_EQ(NoteStep(c.note), c.step) << "note " << c.note << " shift " << c.note_shift;
  }
}

TEST_F(SpeakerChordTest, SilentVoicesWriteLowFiveTimesPerIteration) {
  Timing.ChordLoopCount = 3;
  const std::vector<uint8_t> bytes = ChordPortBytes({0, 0, 0, 0, 0}, 2);
  // 2 units x 3 iterations x 5 voices, plus the closing byte, makes 31 low bytes.
  EXPECT_EQ(bytes, std::vector<uint8_t>(2 * 3 * 5 + 1, kSpeakerLowByte));
}

TEST_F(SpeakerChordTest, AccumulatorStartsAtZeroAddsBeforeWritingAndWraps) {
  // Step 718: the top bit is set from 46 x 718 = 33028 until 92 x 718 wraps past 65536.
  Timing.ChordLoopCount = 100;
  const std::vector<uint8_t> bytes = ChordPortBytes({49, 0, 0, 0, 0}, 1);
  ASSERT_EQ(bytes.size(), 501u);
  const std::vector<uint8_t> voice1 = Voice(bytes, 0);
  for (size_t i = 0; i < voice1.size(); ++i)
    EXPECT_EQ(voice1[i], i >= 45 && i <= 90 ? kSpeakerHighByte : kSpeakerLowByte) << "iteration " << i;
  for (int voice = 1; voice < kVoiceCount; ++voice)
    EXPECT_EQ(Voice(bytes, voice), std::vector<uint8_t>(100, kSpeakerLowByte)) << "voice " << voice + 1;
}

TEST_F(SpeakerChordTest, NoteShiftRaisesThePitch) {
  Timing.ChordLoopCount = 100;
  EXPECT_EQ(FirstHigh(Voice(ChordPortBytes({49, 0, 0, 0, 0}, 1), 0)), 45u);  // step 718
  Timing.NoteShift = 4;
  // 37 x 905 = 33485 is the first sum to reach 32768, at iteration 36; step 718 first reaches it
  // at iteration 45.
  EXPECT_EQ(FirstHigh(Voice(ChordPortBytes({49, 0, 0, 0, 0}, 1), 0)), 36u);  // step 905
}

TEST_F(SpeakerChordTest, SameNoteInTwoVoicesIsOneWaveform) {
  Timing.ChordLoopCount = 500;
  const std::vector<uint8_t> bytes = ChordPortBytes({13, 0, 13, 0, 37}, 2);
  // Equal notes start from equal accumulators, so their writes match byte for byte.
  EXPECT_EQ(Voice(bytes, 0), Voice(bytes, 2));
  EXPECT_NE(Voice(bytes, 0), Voice(bytes, 4));
  EXPECT_NE(FirstHigh(Voice(bytes, 0)), Voice(bytes, 0).size());  // it does sound
}

TEST_F(SpeakerChordTest, DurationEightLastsTwiceDurationFour) {
  Timing.ChordLoopCount = 70;
  const std::vector<uint8_t> four = ChordPortBytes({1, 20, 49, 60, 90}, 4);
  const std::vector<uint8_t> eight = ChordPortBytes({1, 20, 49, 60, 90}, 8);
  // 4 x 70 x 5 + 1 = 1401 bytes.
  EXPECT_EQ(four.size(), 4u * 70 * 5 + 1);
  EXPECT_EQ(eight.size() - 1, 2 * (four.size() - 1));
  // Apart from the closing byte, the longer chord begins with exactly the shorter one's bytes.
  EXPECT_TRUE(std::equal(four.begin(), four.end() - 1, eight.begin()));
}

TEST_F(SpeakerChordTest, PortHoldsLowAfterEveryChord) {
  // 50 iterations of step 718 end with the voice high: the closing write still turns the speaker off.
  Timing.ChordLoopCount = 50;
  for (const ChordNotes& notes : {ChordNotes{49, 0, 0, 0, 0}, ChordNotes{49, 49, 49, 49, 49}, ChordNotes{}}) {
    const std::vector<uint8_t> bytes = ChordPortBytes(notes, 1);
    ASSERT_EQ(bytes.size(), 251u);
    EXPECT_EQ(bytes.back(), kSpeakerLowByte);
  }
  // Index 249 is voice 5's write in the last iteration: 50 x 718 = 35900 has the top bit set, so
  // the closing write is what brings the speaker low.
  EXPECT_EQ(ChordPortBytes({49, 49, 49, 49, 49}, 1)[249], kSpeakerHighByte);
}

TEST_F(SpeakerChordTest, SpeakerHearsTheLevelsOfThePortWrites) {
  SpeakerChord(49, 0, 0, 0, 0, 8);
  ASSERT_EQ(speaker.chords.size(), 1u);
  const std::vector<uint8_t>& levels = speaker.chords[0];
  // SetUp's fresh TempoState gives 2545 loops per unit; the level list has no entry for the
  // closing byte.
  ASSERT_EQ(levels.size(), 101800u);  // 8 x 2545 iterations of five writes
  const std::vector<uint8_t> bytes = ChordPortBytes({49, 0, 0, 0, 0}, 8);
  for (size_t i = 0; i < levels.size(); ++i)
    ASSERT_EQ(levels[i], bytes[i] == kSpeakerHighByte ? 1 : 0) << "level " << i;

  // A new count takes effect at the next chord.
  Timing.ChordLoopCount = 10;
  SpeakerChord(0, 0, 0, 0, 0, 4);
  ASSERT_EQ(speaker.chords.size(), 2u);
  // 4 units x 10 iterations x 5 voices, all silent, gives 200 zero levels.
  EXPECT_EQ(speaker.chords[1], std::vector<uint8_t>(200, 0));
}

TEST_F(SpeakerChordTest, DurationZeroSoundsNothing) {
  // A duration of 0 yields not even the closing byte, and SpeakerChord then makes no SpeakerLevels
  // call.
  EXPECT_TRUE(ChordPortBytes({49, 1, 2, 3, 4}, 0).empty());
  SpeakerChord(49, 1, 2, 3, 4, 0);
  EXPECT_TRUE(speaker.chords.empty());
}

}  // namespace
