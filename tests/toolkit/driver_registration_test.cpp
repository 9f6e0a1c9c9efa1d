/*
 * Checks that all five built-in graphics items register. A refused item ends the program with code
 * 1 after writing a console line: the item's name, a colon, the library's message and a newline.
 * The check is made both by calling registration directly and through RunProgram.
 */
#include "toolkit/driver_registration.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "toolkit/program_exit.h"

TEST(RegisterBuiltInGraphics, AcceptsAllFiveItems) {
  HeadlessMachine machine;
  EXPECT_NO_THROW(RegisterBuiltInGraphics());
}

TEST(RegisterBuiltInGraphics, RefusedItemEndsTheProgramWithItsName) {
  for (const char* item : {"cga", "egavga", "herc", "triplex", "small"}) {
    StringSink console;
    HeadlessOptions options;
    options.console = &console;
    HeadlessMachine machine("", options);
    // Gfx is reset to a fresh Raster before and after each item, so one refusal cannot carry into
    // the next iteration or test.
    Gfx() = raster::Raster{};
    Gfx().RefuseRegistration(item);
    try {
      RegisterBuiltInGraphics();
      ADD_FAILURE() << item << " was not refused";
    } catch (const ProgramExit& exit) { EXPECT_EQ(exit.code, 1); }
    const std::string line = console.Text();
    EXPECT_EQ(line.rfind(std::string(item) + ": ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string(item).size() + 3) << "the library's message follows";
    EXPECT_EQ(line.back(), '\n');
    Gfx() = raster::Raster{};
  }
}

TEST(RunProgram, RefusedDriverEndsWithExitCodeOne) {
  ScratchFolder folder;
  std::filesystem::create_directory("drawing");
  StringSink console;
  HeadlessOptions options;
  options.console = &console;
  HeadlessPlatform platform(HeadlessMachine::WithScript("Esc", options));
  Gfx().RefuseRegistration("egavga");
  EXPECT_EQ(RunProgram(platform, ""), 1);
  EXPECT_EQ(console.Text().rfind("egavga: ", 0), 0u);
  Gfx() = raster::Raster{};
}
