// Up to five players wandering over the drawing's dots; at every step the notes
// under all of them sound together as one chord.
#pragma once

#include <array>
#include <cstdint>

struct PlayerSlot {
  uint8_t Column = 0, Row = 0;  // (0, 0): no player in this slot
  uint8_t PreviousColumn = 0, PreviousRow = 0;
  uint8_t BeforePreviousColumn = 0, BeforePreviousRow = 0;
};

constexpr int kMaxPlayers = 5;
constexpr int kPlayerChordDuration = 8;

struct PlayerState {
  std::array<PlayerSlot, kMaxPlayers + 1> Player{};  // slots 1..5
  int PlayerCount = 0;
  bool PlayersRunning = false;
  bool FirstStep = false;
};

extern PlayerState Players;

// The eight moves (column change, row change), clockwise from down-left.
extern const std::array<std::array<int, 2>, 8> NeighbourOffsets;

// The note a player's voice sounds for the note of its cell: an empty cell or a
// rest is silent, and a note beyond the top octave (after a transposition) sounds as itself.
int16_t ChordNote(int note);

void AddPlayer();
void StartPlayers();
void StopPlayers();
void PlayerStep();
void WalkPlayer(int slot);
