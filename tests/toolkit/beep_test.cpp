/*
 * Checks Beep on a headless machine that records its speaker: the tone lasts 62 ms of simulated
 * time, and with sound switched off nothing plays and no time passes.
 */
#include "toolkit/beep.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/audio/speaker_sound.h"
#include "test_support.h"
#include "toolkit/toolkit_state.h"

namespace {

TEST(Beep, SoundsTheToneFor62Ms) {
  RecordingMachine recording;
  Beep(1000);
  EXPECT_EQ(recording.machine.platform.NowTicks(), 62 * HeadlessPlatform::kTicksPerSecond / 1000);
  const std::vector<int16_t> pcm = recording.Recording();
  // The expected sample count comes from 62 ms of speaker levels, so the check holds whatever the
  // PCM rate.
  EXPECT_EQ(static_cast<int64_t>(pcm.size()), PcmSamplesForLevels(62 * kSpeakerLevelsPerSecond / 1000));
  EXPECT_NEAR(RisingZeroCrossings(pcm), 62, 2);  // 62 periods of 1000 Hz
}

TEST(Beep, SilentAndWithoutDelayWhenSoundIsOff) {
  RecordingMachine recording;
  Toolkit.SoundOn = false;
  Beep(1000);
  EXPECT_EQ(recording.machine.platform.NowTicks(), 0);
  EXPECT_TRUE(recording.Recording().empty());
}

}  // namespace
