// A chord sounded on the headless machine, as the WAV of the run holds it.
#include <gtest/gtest.h>

#include <cmath>

#include "music/calibration.h"
#include "music/speaker_chord.h"
#include "platform/audio/speaker_sound.h"
#include "test_support.h"

TEST(ChordRecording, SilenceChordSilenceOnTheTimeLine) {
  RecordingMachine recording;
  Calibrate(Timing.Tempo, Timing.Trans);
  Pc().DelayMs(100);
  SpeakerChord(49, 0, 0, 0, 0, 8);  // A, one voice, 8 units of 2545 loops
  Pc().DelayMs(100);
  const int64_t chord_levels = 8 * 2545 * 5;
  EXPECT_EQ(recording.machine.platform.NowTicks(), 200 * HeadlessPlatform::kTicksPerSecond / 1000 + chord_levels * 5);

  const std::vector<int16_t> pcm = recording.Recording();
  const int64_t silence = PcmSamplesForLevels(100 * kSpeakerLevelsPerSecond / 1000);
  const int64_t chord = PcmSamplesForLevels(chord_levels);
  EXPECT_NEAR(double(pcm.size()), double(2 * silence + chord), 1);

  const size_t start = size_t(silence), end = size_t(silence + chord);
  EXPECT_LT(Loudness(pcm, 0, start - 100), 50);
  EXPECT_GT(Loudness(pcm, start + 100, end - 100), 1000);
  // After the chord only the DC blocker's fading tail is left.
  EXPECT_LT(Loudness(pcm, end + 3000, pcm.size()), 0.05 * Loudness(pcm, start, end));
  // The chord is the A at 440 Hz (entry 49: 718 x 40,160 / 65,536 Hz), not its neighbours.
  const double a440 = Strength(pcm, start, end, 718.0 * 40160 / 65536);
  EXPECT_GT(a440, 10 * Strength(pcm, start, end, 415.3));
  EXPECT_GT(a440, 10 * Strength(pcm, start, end, 466.2));
}
