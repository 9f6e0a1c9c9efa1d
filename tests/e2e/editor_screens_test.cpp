// What the editor's commands leave on the screen, run as a user would run them
// and compared with reference pictures that a person has checked.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/run_program.h"

namespace {

struct Screen {
  const char* name;
  const char* keys;
  bool mouse;
};

// Cell centres on the VGA screen with the start grid (40 x 30, dot size 6).
std::string Click(int column, int row) {
  return "click:" + std::to_string(9 + (column - 1) * 15) + "," + std::to_string(8 + (row - 1) * 14);
}

}  // namespace

TEST(EditorScreens, MatchTheirReferences) {
  const std::string click_draw = "d wait:500 " + Click(6, 4) + " wait:400 m";
  const std::string click_erase = "d Right Right Down e wait:1500 " + Click(2, 1) + " wait:400 m";
  const Screen screens[] = {
      // A row of the start colour, then a diagonal through every octave in other colours.
      {"draw-row-and-diagonal",
       "d Right Right Right Right Right PgDn o 0 1 PgDn o 1 3 PgDn o 2 6 PgDn o 3 9 PgDn o 4 b PgDn", false},
      {"erase-mode", "d Right Right Right Right Down Down e Left Left Up m Up", false},
      {"shape-square", "d Right Right Down 7 Down S", false},
      {"shape-triangle", "d Right Right Down 7 Down T", false},
      {"dot-size-10", "d Right Down F7 y \"10\"", false},
      {"grid-10x10", "d Right Down F7 n \"10\" \"10\" Enter", false},
      {"tempo-175", "+ + + + +", false},
      {"transpose-up-24", "d o 0 Right Right 5 Right = \"24\" Enter", false},
      {"transpose-down-24", "d o 4 Right Right 5 Right = \"-24\"", false},
      {"octave-4", "o 4 d Right Right Right", false},
      {"colour-0-paints-rests", "4 Right F2 0 d Right Right m Right", false},
      {"recolour-red-to-green", "d Right Right 5 Right F8 4 2", false},
      {"erase-screen-yes", "d Right Right Down F10 y", false},
      {"erase-screen-no", "d Right Right Down F10 n", false},
      {"esc-at-questions", "o Esc = Esc F2 Esc F7 Esc F7 n Esc F8 Esc F10 Esc d Right Right", false},
      {"mouse-click-draw", click_draw.c_str(), true},
      {"mouse-click-erase", click_erase.c_str(), true},
  };
  for (const Screen& screen : screens) {
    std::vector<std::string> args = {"--headless", "--seed", "1", "--keys", screen.keys, "--screenshot", "s.png"};
    if (screen.mouse) args.push_back("--mouse");
    const ProgramRun run = RunPlinkart(args);
    ASSERT_EQ(run.exit_code, 0) << screen.name << ": " << run.err;
    EXPECT_TRUE(MatchesGolden(ReadPng((run.folder / "s.png").string()), screen.name)) << screen.name;
  }
}

namespace {

constexpr int kLightRed = 12;

int CountColour(const RgbPicture& picture, int colour, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = picture.height - 1;
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < picture.width; ++x) count += ColourAt(picture, x, y) == colour;
  return count;
}

// The screen once the keys are used, the last one perhaps still waiting for its answer.
RgbPicture ScreenAfter(const std::string& keys, bool mouse = false) {
  std::vector<std::string> args = {"--headless", "--keys", keys + " shot:s.png"};
  if (mouse) args.push_back("--mouse");
  const ProgramRun run = RunPlinkart(args);
  EXPECT_EQ(run.exit_code, 0) << keys << ": " << run.err;
  return Shot(run, "s.png");
}

}  // namespace

// A whole redraw marks cell (1, 1) and the command's end marks it again; once
// the cursor moves on, the star leaves nothing behind: the only light red on
// the screen is the one star on the cursor's new cell.
TEST(EditorScreens, TheCursorMarkLeavesNoInkAfterARedraw) {
  const int one_star = CountColour(ScreenAfter("m Down"), kLightRed);
  ASSERT_GT(one_star, 0);
  for (const char* keys : {"m S Down", "= Enter Down", "F7 y \"6\" Enter Down"})
    EXPECT_EQ(CountColour(ScreenAfter(keys), kLightRed), one_star) << keys;
}

// Template labels are drawn in a small stroked font; a question asked after
// them, with or without a mouse, looks as it does on an empty grid.
TEST(EditorScreens, PromptsOverATemplateKeepTheProgramsTextStyle) {
  constexpr int kStripTop = 448, kStripBottom = 470;  // the prompt strip on the VGA screen
  const auto differing_rows = [](const RgbPicture& a, const RgbPicture& b) {
    const size_t row = static_cast<size_t>(a.width) * 3;
    int count = 0;
    for (int y = kStripTop; y <= kStripBottom; ++y)
      count += !std::equal(a.rgb.begin() + y * row, a.rgb.begin() + (y + 1) * row, b.rgb.begin() + y * row);
    return count;
  };
  for (const char* question : {"o", "F7", "F3", "="}) {
    const RgbPicture plain = ScreenAfter(question);
    EXPECT_GT(CountColour(plain, 15, kStripTop, kStripBottom), 100) << question << ": the question is shown";
    for (const bool mouse : {false, true})
      EXPECT_EQ(differing_rows(ScreenAfter(std::string("Shift-F4 \"heart\" Enter ") + question, mouse), plain), 0)
          << question << (mouse ? " with a mouse" : "");
  }
}
