// Questions in the prompt strip: answers, Backspace, Esc, the idle cue and the
// idle time-out, on simulated time.
#include "toolkit/prompt_box.h"
#include "toolkit/display.h"

#include <gtest/gtest.h>

#include "grid/grid_display.h"
#include "test_support.h"
#include "toolkit/clock.h"
#include "toolkit/toolkit_state.h"

namespace {

struct Strip : HeadlessMachine {
  explicit Strip(const std::string& keys) : HeadlessMachine(keys) {
    StartGraphics();
    StartClock();
  }
  std::string Ask(int max_length) { return PromptText(max_length, 10, 10, "Question "); }
};

std::vector<std::string> cues;
void RecordCue(const std::string& text, int category) { cues.push_back(text + "/" + std::to_string(category)); }

}  // namespace

TEST(PromptText, Answers) {
  const struct {
    const char* keys;
    int max_length;
    const char* answer;
  } cases[] = {
      {"\"12\" Enter", 3, "12"},
      {"y", 1, "y"},  // the last character answers by itself
      {"\"abc\" Backspace Backspace d Enter", 8, "ad"},
      {"Backspace Enter", 8, ""},
      {"\"ab\" Down Up F1 Right Enter", 8, "ab"},  // cursor and function keys type nothing
      {"Down y", 1, ""},                           // but they answer a one-key question
      {"\"ab\" Esc", 8, "ab"},                     // Esc gives what was typed
      {"x", 0, ""},                                // nothing is read at all
  };
  for (const auto& c : cases) {
    Strip strip(c.keys);
    EXPECT_EQ(strip.Ask(c.max_length), c.answer) << c.keys;
  }
}

TEST(PromptText, PutsTheStripBackAsItWas) {
  Strip strip("\"42\" Enter");
  raster::Raster& gfx = Gfx();
  gfx.SetColour(3);
  gfx.Line(Display.BoxLeft, Display.BoxTop + 3, Display.BoxRight, Display.BoxBottom);
  const std::vector<uint8_t> before = gfx.Pixels();
  strip.Ask(3);
  EXPECT_EQ(gfx.Pixels(), before);
  EXPECT_EQ(Prompt.BoxImageSize, 0u) << "the prompt freed the copy it took";
}

TEST(PromptText, EscSetOnEntryAnswersAtOnce) {
  Strip strip("x");
  Toolkit.QuitRequested = true;
  EXPECT_EQ(strip.Ask(8), "");
  EXPECT_TRUE(Pc().KeyWaiting()) << "no key was read";
}

TEST(EditLine, IdleUserHearsTheCueThenTimesOutWithZero) {
  Strip strip("wait:1500000 x");  // 25 minutes without a key
  cues.clear();
  SetHelpCue(RecordCue);
  EXPECT_EQ(strip.Ask(8), "0");
  SetHelpCue(nullptr);
  // The cue sounds past 300, 375, 469, 586, 733, 916 and 1145 idle seconds,
  // each limit a quarter above the one before; the time-out came past 1200.
  EXPECT_EQ(cues.size(), 7u);
  EXPECT_EQ(cues.front(), "Question /8") << "the cue is handed the question asked";
  EXPECT_EQ(Prompt.IdleHelpLimit, 1431);
  EXPECT_EQ(Prompt.IdleTimeoutLimit, 1500);
}
