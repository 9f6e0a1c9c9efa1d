#include "toolkit/beep.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/speaker_sound.h"
#include "test_support.h"
#include "toolkit/toolkit_state.h"

namespace {

// A headless machine that records what the speaker plays into a WAV file.
struct RecordingMachine {
  std::string path = ::testing::TempDir() + "beep-" + std::to_string(getpid()) + ".wav";
  HeadlessMachine machine{"", Options()};

  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.audio_out_path = path;
    return options;
  }

  ~RecordingMachine() { std::remove(path.c_str()); }

  std::vector<int16_t> Recording() {
    machine.platform.Finish();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames));
    sf_read_short(file, pcm.data(), info.frames);
    sf_close(file);
    return pcm;
  }
};

int RisingZeroCrossings(const std::vector<int16_t>& pcm) {
  int count = 0;
  for (size_t i = 1; i < pcm.size(); ++i) count += pcm[i - 1] < 0 && pcm[i] >= 0;
  return count;
}

TEST(Beep, SoundsTheToneFor62Ms) {
  RecordingMachine recording;
  Beep(1000);
  EXPECT_EQ(recording.machine.platform.NowTicks(), 62 * HeadlessPlatform::kTicksPerSecond / 1000);
  const std::vector<int16_t> pcm = recording.Recording();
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
