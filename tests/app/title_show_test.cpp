/*
 * Runs the title show twice on a headless machine, once with the calm palette option off and once
 * on, and measures how often the palette changes. PaletteWatch looks at the palette at every delay
 * the show asks for and records the simulated millisecond of each change. MostChangesInASecond
 * slides a one-second window over those times. Each run builds its own scratch folder with the
 * PLINKA picture in it, then resets state, installs the platform, attaches the screen and starts
 * graphics and the clock, in that order, before the show begins.
 */
#include "app/title_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/demo_mode.h"
#include "app/startup.h"
#include "files/drawing_folder.h"
#include "grid/grid_display.h"
#include "test_support.h"
#include "toolkit/clock.h"

namespace fs = std::filesystem;

namespace {

// A headless machine that notes, at every delay, whether the palette changed since the last one.
struct PaletteWatch : HeadlessPlatform {
  using HeadlessPlatform::HeadlessPlatform;
  std::array<uint8_t, 16> last{};
  std::vector<int64_t> change_ms;
  void DelayMs(int ms) override {
    const std::array<uint8_t, 16> palette = Gfx().GetPalette();
    // Ticks are turned into milliseconds by multiplying before dividing, so that fractions of a
    // second are kept.
    if (palette != last) change_ms.push_back(NowTicks() * 1000 / kTicksPerSecond);
    last = palette;
    HeadlessPlatform::DelayMs(ms);
  }
};

// The most palette changes within any one second.
size_t MostChangesInASecond(const std::vector<int64_t>& change_ms) {
  size_t most = 0;
  for (size_t first = 0; first < change_ms.size(); ++first) {
    // The search needs change_ms to be ascending, and it is, because times are pushed as the clock
    // runs. The window is [t, t+1000). For changes at 0, 400, 999 and 1000, the window from 0 ends
    // at index 3, so it holds three changes.
    const auto end = std::lower_bound(change_ms.begin(), change_ms.end(), change_ms[first] + 1000);
    most = std::max(most, static_cast<size_t>(end - change_ms.begin()) - first);
  }
  return most;
}

}  // namespace

TEST(TitleShow, ACalmPalettePlayChangesAtMostThreeTimesASecond) {
  for (const bool calm : {false, true}) {
    ScratchFolder folder;
    fs::create_directory(kDrawingFolder);
    fs::copy_file(fs::path(PLINKART_TEST_DATA) / ".." / "assets" / "drawing" / "PLINKA.pic",
                  fs::path(kDrawingFolder) / "PLINKA.pic");
    HeadlessOptions options;
    options.script = ParseKeyScript("wait:60000 x");  // the title runs to its end
    PaletteWatch platform(options);
    ResetProgramState();
    UsePlatform(&platform);
    platform.AttachScreen(&Gfx());
    Demo.Options.calm_palette = calm;
    StartGraphics();
    StartClock();
    // Seeding last with the opening palette stops the first delay from counting the all-zero
    // starting value as a change.
    const std::array<uint8_t, 16> start = platform.last = Gfx().GetPalette();
    ShowTitle();
    EXPECT_TRUE(Demo.DemoPending) << "the show ran to its end";
    const size_t most = MostChangesInASecond(platform.change_ms);
    if (calm) EXPECT_LE(most, 3u);
    else EXPECT_GT(most, 20u) << "the palette plays as ever";
    EXPECT_EQ(Gfx().GetPalette(), start) << "and is put back";
    Gfx().CloseGraph();
  }
}
