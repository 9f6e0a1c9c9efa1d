// The flash path: recording, trimming and playback as the editor drives them.
#include "music/flash_path.h"

#include <gtest/gtest.h>

#include "app/editor_loop.h"
#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/players.h"
#include "test_support.h"

namespace {

struct Path : HeadlessMachine {
  explicit Path(std::vector<std::pair<int, int>> cells) {
    StartGraphics();
    for (auto [column, row] : cells) {
      Grid.CursorColumn = static_cast<uint8_t>(column);
      Grid.CursorRow = static_cast<uint8_t>(row);
      AppendFlashCell();
    }
  }
  static void RemoveAt(int column, int row) {
    Grid.CursorColumn = static_cast<uint8_t>(column);
    Grid.CursorRow = static_cast<uint8_t>(row);
    RemoveFlashCell();
  }
  static std::pair<int, int> ShownNext() { return {Flash.FlashCursor->Column, Flash.FlashCursor->Row}; }
};

}  // namespace

TEST(FlashPath, RemovesTheFirstOccurrenceOnly) {
  Path path({{1, 1}, {2, 1}, {1, 1}, {3, 1}});
  Path::RemoveAt(1, 1);
  Path::RemoveAt(3, 1);  // the last node: its predecessor becomes the last
  Path::RemoveAt(9, 9);  // not on the path: nothing
  std::vector<std::pair<int, int>> left;
  for (const FlashNode& node : Flash.FlashPath) left.emplace_back(node.Column, node.Row);
  EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
}

TEST(FlashPath, PlaybackWrapsAndPausesThePlayers) {
  Path path({{1, 1}, {2, 1}});
  Players.PlayersRunning = true;
  const int64_t before = path.platform.NowTicks();
  ToggleFlashPlayback();
  EXPECT_FALSE(Players.PlayersRunning);
  FlashStep();
  EXPECT_EQ(Path::ShownNext(), (std::pair{2, 1}));
  FlashStep();
  EXPECT_EQ(Path::ShownNext(), (std::pair{1, 1}));
  // Each step waits Tempo x 80 ms: 120 ms at the start tempo.
  EXPECT_EQ(path.platform.NowTicks() - before, 2 * 120 * HeadlessPlatform::kTicksPerSecond / 1000);
}

TEST(FlashPath, PlaybackNeverShowsARemovedNode) {
  Path path({{1, 1}, {2, 1}, {3, 1}});
  ToggleFlashPlayback();
  FlashStep();           // shows (1,1); (2,1) is next
  Path::RemoveAt(2, 1);  // the next node goes: the one after it follows
  EXPECT_EQ(Path::ShownNext(), (std::pair{3, 1}));
  Path::RemoveAt(3, 1);  // next again, and the last: back to the first
  EXPECT_EQ(Path::ShownNext(), (std::pair{1, 1}));
  Path::RemoveAt(1, 1);  // the path is empty: playback stops
  EXPECT_FALSE(Flash.FlashPlaying);
  FlashStep();  // harmless
}

TEST(FlashPath, ClearingOrReplacingThePathRestartsOrStopsPlayback) {
  Path path({{1, 1}, {2, 1}});
  ToggleFlashPlayback();
  FlashStep();
  ReplaceFlashPath({{4, 4}, {5, 5}});
  EXPECT_TRUE(Flash.FlashPlaying);
  EXPECT_EQ(Path::ShownNext(), (std::pair{4, 4}));
  ReplaceFlashPath({});
  EXPECT_FALSE(Flash.FlashPlaying);
  ReplaceFlashPath({{4, 4}});
  ToggleFlashPlayback();
  EraseDrawing();  // erasing the drawing empties the path too
  EXPECT_TRUE(Flash.FlashPath.empty());
  EXPECT_FALSE(Flash.FlashPlaying);
}
