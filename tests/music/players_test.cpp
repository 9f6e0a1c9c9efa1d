// Players walking small drawings, step by step, on the headless machine.
#include "music/players.h"

#include <gtest/gtest.h>

#include "grid/grid_display.h"
#include "grid/song_grid.h"
#include "music/flash_path.h"
#include "test_support.h"
#include "toolkit/random.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct Drawing : HeadlessMachine {
  explicit Drawing(const Cells& notes, int note = 28) {
    StartGraphics();
    for (auto [column, row] : notes) Cell(column, row) = GridCell{-1, static_cast<NoteNumber>(note), 1};
    Randomize(7);
  }
  // Where player `slot` stands after each of `steps` steps.
  static Cells Walk(int steps, int slot = 1) {
    Cells cells;
    for (int i = 0; i < steps; ++i) {
      PlayerStep();
      cells.emplace_back(Players.Player[slot].Column, Players.Player[slot].Row);
    }
    return cells;
  }
};

void CursorTo(int column, int row) {
  Grid.CursorColumn = static_cast<uint8_t>(column);
  Grid.CursorRow = static_cast<uint8_t>(row);
}

}  // namespace

TEST(Players, OneNoteKeepsItsPlayer) {
  Drawing drawing({{5, 5}});
  CursorTo(5, 5);
  StartPlayers();
  EXPECT_EQ(Drawing::Walk(4), (Cells{{5, 5}, {5, 5}, {5, 5}, {5, 5}}));
}

TEST(Players, TwoNeighboursAlternate) {
  Drawing drawing({{5, 5}, {6, 5}});
  CursorTo(5, 5);
  AddPlayer();
  Players.PlayersRunning = true;
  EXPECT_EQ(Drawing::Walk(5), (Cells{{6, 5}, {5, 5}, {6, 5}, {5, 5}, {6, 5}}));
}

TEST(Players, AStraightLineIsWalkedToItsEndAndBack) {
  Drawing drawing({{1, 3}, {2, 3}, {3, 3}, {4, 3}});
  CursorTo(2, 3);
  AddPlayer();
  // Previous and before-previous start on the start cell, so either way is open at first.
  const Cells walk = Drawing::Walk(7);
  const Cells rightwards = {{3, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {2, 3}, {3, 3}};
  const Cells leftwards = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}};
  EXPECT_TRUE(walk == rightwards || walk == leftwards);
}

TEST(Players, FirstStepAvoidsRestsAndTheCursorCell) {
  Drawing drawing({{5, 5}, {6, 5}, {4, 5}});
  Cell(4, 5).note = 0;  // a rest on the left
  CursorTo(5, 5);
  StartPlayers();  // every player's previous cell is the cursor's
  EXPECT_EQ(Drawing::Walk(1), (Cells{{6, 5}}));
  EXPECT_FALSE(Players.FirstStep);
}

TEST(Players, FiveAtMostAndEachAddStopsFlashPlayback) {
  Drawing drawing({{2, 2}, {3, 2}});
  CursorTo(2, 2);
  for (int i = 0; i < 5; ++i) AddPlayer();
  EXPECT_EQ(Players.PlayerCount, 5);
  AppendFlashCell();
  ToggleFlashPlayback();
  AddPlayer();  // a sixth changes nothing, flash playback included
  EXPECT_EQ(Players.PlayerCount, 5);
  EXPECT_TRUE(Flash.FlashPlaying);
  StopPlayers();
  AddPlayer();
  EXPECT_FALSE(Flash.FlashPlaying);
}

TEST(Players, EmptyDrawingGetsNoPlayerButStartStillRuns) {
  Drawing drawing({});
  StartPlayers();
  EXPECT_EQ(Players.PlayerCount, 0);
  EXPECT_TRUE(Players.PlayersRunning);
  EXPECT_EQ(Drawing::Walk(2), (Cells{{0, 0}, {0, 0}}));
}

TEST(Players, ChordVoicesAreTheNotesUnderThePlayers) {
  EXPECT_EQ(ChordNote(-1), 0);
  EXPECT_EQ(ChordNote(0), 0);
  EXPECT_EQ(ChordNote(60), 60);
  EXPECT_EQ(ChordNote(84), 84) << "transposed above the top octave: the note itself";
  EXPECT_EQ(ChordNote(-20), 0);
}

TEST(Players, SameSeedSameWalkOnASmallDrawing) {
  // A plus sign: the centre has four neighbours, so the walk depends on the generator.
  const Cells plus = {{5, 4}, {5, 5}, {5, 6}, {4, 5}, {6, 5}, {5, 3}, {3, 5}};
  auto walk = [&] {
    Drawing drawing(plus);
    Randomize(1234);
    CursorTo(5, 5);
    StartPlayers();
    AddPlayer();
    Players.FirstStep = true;
    Cells both = Drawing::Walk(12, 1);
    for (auto cell : Drawing::Walk(12, 2)) both.push_back(cell);
    return both;
  };
  const Cells first = walk();
  EXPECT_EQ(walk(), first);
  // Every move goes to a note next to the cell before it.
  for (size_t i = 1; i < first.size(); ++i) {
    if (i == 12) continue;  // the second player's walk starts here
    const int dc = first[i].first - first[i - 1].first, dr = first[i].second - first[i - 1].second;
    EXPECT_LE(std::max(std::abs(dc), std::abs(dr)), 1) << i;
    EXPECT_GE(Cell(first[i].first, first[i].second).note, 0) << i;
  }
}
