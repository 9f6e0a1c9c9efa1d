#include "toolkit/speak_cue.h"

#include <gtest/gtest.h>

#include "grid/grid_display.h"
#include "platform/machine.h"
#include "test_support.h"
#include "toolkit/prompt_box.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/toolkit_state.h"

namespace {

TEST(SpokenHelpPath, BaseNames) {
  HeadlessMachine machine;
  InitToolkit("PLINKA");
  FillCategoryTable();
  const struct {
    const char* text;
    int category;
    const char* path;
  } cases[] = {
      {"Hello world", 8, "./help/Hellowor.V3S"},
      {" Hello world", 8, "./help/ Hellowo.V3S"},  // a leading blank is kept, later ones skipped
      {"", 8, "./help/.V3S"},
      {"ab", 8, "./help/ab.V3S"},
      {"a b c d e f g h i j", 8, "./help/abcdefgh.V3S"},
      {"Transpose by how many dotes ", 8, "./help/Transpos.V3S"},
      {"Hello world", 3, "./alpha/Hellowor.V3S"},
      {"Hello world", 1, "./Hellowor"},
      {"sounds/any name.wav", 0, "sounds/any name.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpokenHelpPath(c.text, c.category), c.path) << c.text << " " << c.category;
}

// A machine that records the speaker, in a folder with or without the help recording.
struct Cue {
  ScratchFolder folder;
  RecordingMachine recording;
  // A key still to come keeps the machine running through the cue's flush.
  explicit Cue(bool recording_exists, const std::string& keys = "wait:1000 x") : recording(keys) {
    InitToolkit("PLINKA");
    FillCategoryTable();
    if (recording_exists) WriteFileText("help/Hellowor.V3S", "any content");
  }
  // Rises from well below to well above zero: the near-silence around a sound does not count.
  int ToneCycles() {
    int cycles = 0;
    bool low = false;
    for (int16_t sample : recording.Recording()) {
      if (sample < -1000) low = true;
      if (sample > 1000 && low) {
        ++cycles;
        low = false;
      }
    }
    return cycles;
  }
  bool Beeped() { return ToneCycles() > 10; }
};

TEST(SpeakCue, BeepsLowWhenTheRecordingExists) {
  Cue cue(true);
  SpeakCue("Hello world", kSpokenHelpCategory);
  EXPECT_NEAR(cue.ToneCycles(), 250 * 0.062, 1);
}

TEST(SpeakCue, FoundWithoutRegardToCase) {
  Cue cue(false);
  WriteFileText("HELP/HELLOWOR.v3s", "");
  SpeakCue("Hello world", kSpokenHelpCategory);
  EXPECT_TRUE(cue.Beeped());
}

TEST(SpeakCue, SilentWithoutTheRecording) {
  Cue cue(false);
  SpeakCue("Hello world", kSpokenHelpCategory);
  EXPECT_FALSE(cue.Beeped());
}

// Speech off: no look-up and no flush. Sound off: the keys are flushed, but all is silent.
TEST(SpeakCue, Switches) {
  const struct {
    bool speech, sound, keys_flushed, beep;
  } cases[] = {{true, true, true, true}, {false, true, false, false}, {true, false, true, false}};
  for (const auto& c : cases) {
    Cue cue(true, "d wait:1000 x");
    Toolkit.SpeechOn = c.speech;
    Toolkit.SoundOn = c.sound;
    SpeakCue("Hello world", kSpokenHelpCategory);
    EXPECT_EQ(!Pc().KeyWaiting(), c.keys_flushed) << c.speech << c.sound;
    EXPECT_EQ(cue.Beeped(), c.beep) << c.speech << c.sound;
  }
}

// Idle at a question past the help limit, the line editor hands the question to the cue.
TEST(SpeakCue, IdlePromptSoundsTheCueOfItsQuestion) {
  Cue cue(true, "wait:302000 Enter");
  StartGraphics();
  Prompt.IdleHelpLimit = 300;
  Prompt.IdleTimeoutLimit = 1200;
  SetHelpCue(SpeakCue);
  PromptText(1, 10, 10, "Hello world");
  EXPECT_TRUE(cue.Beeped());
  SetHelpCue(nullptr);
}

}  // namespace
