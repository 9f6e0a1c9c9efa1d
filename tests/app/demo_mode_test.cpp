/*
 * Runs the demo on a headless machine with a mouse, in a scratch folder of drawing files, and
 * checks where a key or click ends it. Each test builds a DemoMachine, may set Demo.Options or
 * load a picture, then calls RunDemo once. It then reads the shared state that RunDemo leaves: the
 * current file name, Demo.DemoPending and Demo.Clicked, whether the players run, and whether the
 * key is still waiting. The key script's waits are in milliseconds, so the time of a key picks the
 * picture that is playing.
 */
#include "app/demo_mode.h"
#include "app/title_show.h"

#include <gtest/gtest.h>

#include "files/drawing_files.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/flash_path.h"
#include "music/players.h"
#include "test_support.h"
#include "toolkit/clock.h"

namespace fs = std::filesystem;

namespace {

// Three small pictures; at the start Tempo each player's chord lasts 0.507 s,
// so a picture's 399 chords take 202 s.
struct DemoMachine {
  ScratchFolder folder;
  HeadlessMachine machine;
  explicit DemoMachine(const std::string& keys) : machine(keys, WithMouse()) {
    fs::create_directory("drawing");
    WriteFileText("drawing/b.pic", "s 2 1\n1 5\n");
    // Only this file fills cell (3, 3) and has lines beyond its rows, which lets the 300 s case
    // check that none of it outlasts the next picture.
    WriteFileText("drawing/A.PIC", "s 3 3\nT\n1 5 9\n1 5 9\n1 5 9\nf\n1 1 2 2\n");
    WriteFileText("drawing/c.Pic", "s 3 1\n7 -1 9\n");
    // Neither d.tem nor .pic counts as a picture, so three play, sorted by name regardless of
    // case: A.PIC, b.pic, c.Pic.
    WriteFileText("drawing/d.tem", "s 1 1\n1\n");
    WriteFileText("drawing/.pic", "s 1 1\n1\n");  // no name before the extension: never shown
    // Graphics, clock and a drawn grid are set up before any test calls RunDemo.
    StartGraphics();
    StartClock();
    RedrawGrid();
  }
  static HeadlessOptions WithMouse() {
    HeadlessOptions options;
    options.mouse = true;
    return options;
  }
};

}  // namespace

TEST(DemoMode, PlaysTheStoredPicturesInOrderOfNameAndStartsAgain) {
  struct Case {
    int key_at_seconds;
    const char* playing;
  };
  // At 202 s per picture: 100 s falls in A.PIC (0 to 202), 300 s in b.pic (202 to 404), 500 s in
  // c.Pic (404 to 606), and 700 s in A.PIC again (606 to 808).
  for (const Case& c : {Case{100, "A.PIC"}, Case{300, "b.pic"}, Case{500, "c.Pic"}, Case{700, "A.PIC"}}) {
    DemoMachine demo("wait:" + std::to_string(c.key_at_seconds * 1000) + " x");
    RunDemo();
    EXPECT_EQ(DrawingFiles.CurrentFileName, c.playing) << c.key_at_seconds << " s";
    EXPECT_FALSE(Demo.DemoPending);
    EXPECT_FALSE(Players.PlayersRunning) << "a key in the pictures' phase stops the players";
    EXPECT_TRUE(Pc().KeyWaiting()) << "the key is left for the editor";
    if (c.key_at_seconds == 300) {
      EXPECT_EQ(Cell(3, 3).note, -1) << "nothing of the picture before carries over";
      EXPECT_TRUE(Flash.FlashPath.empty());
      EXPECT_EQ(Grid.DotShape, Triangle) << "what the file does not set stays";
    }
  }
}

TEST(DemoMode, AKeyWhileTheDrawingOnScreenPlaysLeavesItsPlayersRunning) {
  DemoMachine demo("wait:1000 x");
  LoadDrawing(Picture, "A.PIC");
  RedrawGrid();
  RunDemo();
  EXPECT_TRUE(Players.PlayersRunning);
  EXPECT_EQ(Players.PlayerCount, 3);
  EXPECT_FALSE(Demo.DemoPending);
  EXPECT_EQ(DrawingFiles.CurrentFileName, "A.PIC");
}

TEST(DemoMode, DoesNotRunWhenAKeyIsWaitingOrOnceItHasRun) {
  DemoMachine demo("x wait:10 y");
  RunDemo();
  EXPECT_TRUE(Demo.DemoPending) << "a waiting key skips it and leaves the flag";
  // Clearing the flag and reading the waiting key leave nothing to stop the demo, so this second
  // call ending with plinka and no players shows the cleared flag alone keeps it from running.
  Demo.DemoPending = false;
  Pc().ReadKeyByte();
  RunDemo();
  EXPECT_EQ(DrawingFiles.CurrentFileName, "plinka");
  EXPECT_FALSE(Players.PlayersRunning);
}

TEST(DemoMode, AnOpenedPicturePlaysOnUntilAKeyWhereAsked) {
  DemoMachine demo("wait:100000 x");
  Demo.Options.picture_plays_on = true;
  LoadDrawing(Picture, "A.PIC");
  RedrawGrid();
  RunDemo();
  EXPECT_EQ(DrawingFiles.CurrentFileName, "A.PIC") << "no stored picture took its place";
  EXPECT_TRUE(Players.PlayersRunning);
  EXPECT_FALSE(Demo.DemoPending);
  EXPECT_TRUE(Pc().KeyWaiting());
}

TEST(DemoMode, AClickEndsItWhereClicksDoAndPaintsNothing) {
  struct Case {
    bool clicks_end;
    const char* playing;
  };
  for (const Case& c : {Case{false, "b.pic"}, Case{true, "A.PIC"}}) {
    // The click at 100 s comes during A.PIC. When it is ignored, the key at 300 s ends the show in
    // b.pic instead.
    DemoMachine demo("wait:100000 click:5,5 wait:200000 x");
    Demo.Options.click_ends_show = c.clicks_end;
    RunDemo();
    EXPECT_EQ(DrawingFiles.CurrentFileName, c.playing) << c.clicks_end;
    EXPECT_FALSE(Demo.DemoPending);
    EXPECT_FALSE(Demo.Clicked) << "a later show is not ended by it";
    EXPECT_EQ(Pc().KeyWaiting(), !c.clicks_end);
    if (c.clicks_end) { EXPECT_FALSE(Pc().Mouse().left) << "the click is used up: the editor paints nothing"; }
  }
}

TEST(DemoMode, UnfinishedWorkOpenedAtTheStartIsLeftInTheEditor) {
  DemoMachine demo("wait:100000 x");
  Demo.Options.picture_is_work = true;
  OpenFirstPicture("A");
  RunDemo();
  EXPECT_EQ(DrawingFiles.CurrentFileName, "A.pic");
  EXPECT_FALSE(Players.PlayersRunning) << "no players walk over the visitor's work";
  EXPECT_FALSE(Demo.DemoPending);
}
